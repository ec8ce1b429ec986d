#include "CommandPicture.h"

#include "Console.h"
#include "ExitStatus.h"

namespace zarvik {

bool LoadCommandPicture(PictureStore& store, const QString& path, const Password& password,
                        TerminalProgress& progress) {
    const StoreResult loaded = store.LoadPictureFile(path, &progress);
    progress.Clear();
    if (!loaded.ok()) {
        console::Fail(exit_status::kFailed, loaded.message());
        return false;
    }
    const QString tooLong = PasswordLengthProblem(password.codes.size(), store.W());
    if (!tooLong.isEmpty()) {
        console::Fail(exit_status::kFailed, tooLong);
        return false;
    }
    return true;
}

}  // namespace zarvik
