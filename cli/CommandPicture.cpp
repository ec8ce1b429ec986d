#include "CommandPicture.h"

#include "Console.h"
#include "ExitStatus.h"

namespace zarvik {

bool LoadCommandPicture(PictureStore& store, const FileName& path, const Password& password,
                        TerminalProgress& progress) {
    const StoreResult loaded = store.LoadPictureFile(path, &progress, Streams::Read);
    progress.Clear();
    if (!loaded.ok()) {
        console::Fail(exit_status::kFailed, loaded.message());
        return false;
    }
    if (loaded.damaged()) console::Warn(loaded.message());
    const QString tooLong = PasswordLengthProblem(password.codes.size(), store.W());
    if (!tooLong.isEmpty()) {
        console::Fail(exit_status::kFailed, tooLong);
        return false;
    }
    return true;
}

}  // namespace zarvik
