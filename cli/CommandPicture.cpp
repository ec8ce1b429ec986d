#include "CommandPicture.h"

#include "Console.h"
#include "ExitStatus.h"
#include "PictureFile.h"

namespace zarvik {

std::optional<DecodedPicture> LoadCommandPicture(const QString& path, const Password& password,
                                                 TerminalProgress& progress) {
    DecodedPicture picture = LoadPictureFile(path, &progress);
    progress.Clear();
    if (!picture.result.ok()) {
        console::Fail(exit_status::kFailed, picture.result.message());
        return std::nullopt;
    }
    const QString tooLong = PasswordLengthProblem(password.codes.size(), picture.picture.width());
    if (!tooLong.isEmpty()) {
        console::Fail(exit_status::kFailed, tooLong);
        return std::nullopt;
    }
    return picture;
}

}  // namespace zarvik
