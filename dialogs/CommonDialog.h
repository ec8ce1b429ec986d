// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "DialogBackend.h"
#include "DialogRequest.h"
#include "FilterArray.h"

class QWidget;

namespace zarvik {

// The program's file dialog service. The caller sets options, calls ShowOpen or ShowSave and
// then reads the outcome from the OSR results. A cancelled dialog is no error: every path
// result then reads "Error". Options are never reset, so they accumulate over the instance's
// life. The colour, font and print dialogs of the platform are not offered.
class CommonDialog {
  public:
    // Shows the dialogs with QFileDialog.
    CommonDialog();
    explicit CommonDialog(std::unique_ptr<DialogBackend> backend);
    ~CommonDialog();
    CommonDialog(const CommonDialog&) = delete;
    CommonDialog& operator=(const CommonDialog&) = delete;

    // The path name, file name, and extension of the selected file.
    const QString& OSRPathFile() const { return pathFile_; }
    // The path name only of the selected file.
    const QString& OSRPath() const { return path_; }
    // The file name and extension only of the selected file.
    const QString& OSRFile() const { return file_; }
    // The extension only of the selected file.
    const QString& OSRExtension() const { return extension_; }
    // The 8.3 file name and extension only of the selected file.
    const QString& OSR83File() const { return file83_; }
    // The 8.3 path name, file name, and extension of the selected file.
    const QString& OSR83PathFile() const { return pathFile83_; }
    // The read-only attribute of the selected file.
    bool OSRReadOnly() const { return readOnly_; }

    // Prompt if a non-existing file is chosen.
    bool OSPPromptCreateIfNotExists() const;
    void setOSPPromptCreateIfNotExists(bool blnValue);
    // Only allow the selection of existing files.
    bool OSPFileMustExist() const;
    void setOSPFileMustExist(bool blnValue);
    // Hide the Open As Read Only check box.
    bool OSPHideReadOnly() const;
    void setOSPHideReadOnly(bool blnValue);
    // Don't change Windows's current directory to match the one chosen in the dialog box.
    bool OSPPreserveCurrentDirectory() const;
    void setOSPPreserveCurrentDirectory(bool blnValue);
    // If a shortcut file (.lnk or .pif) is chosen, return the shortcut file itself instead of
    // the file or directory it points to.
    bool OSPReturnShortcutFile() const;
    void setOSPReturnShortcutFile(bool blnValue);
    // Hide and disable the Network button in the dialog box.
    bool OSPHideNetworkButton() const;
    void setOSPHideNetworkButton(bool blnValue);
    // Do not create a test file before the box closes. Normally, this check is done to verify
    // that the disk exists, that there is sufficient disk space, etc. However, this check should
    // not be used on a create-nonmodify network share.
    bool OSPNoTestFile() const;
    void setOSPNoTestFile(bool blnValue);
    // Don't check the filename for invalid characters.
    bool OSPNoValidate() const;
    void setOSPNoValidate(bool blnValue);
    // Prompt the user if the chosen file already exists.
    bool OSPPromptIfExists() const;
    void setOSPPromptIfExists(bool blnValue);
    // Only allow the selection of existing paths.
    bool OSPPathMustExist() const;
    void setOSPPathMustExist(bool blnValue);
    // Check the Open As Read Only box.
    bool OSPCheckReadOnly() const;
    void setOSPCheckReadOnly(bool blnValue);
    // Ignore any file sharing violations.
    bool OSPIgnoreSharing() const;
    void setOSPIgnoreSharing(bool blnValue);

    // Shows the Open File dialog box. True when the user confirmed a choice. Throws DialogError
    // 1000, changing nothing, when the two filter arrays have different bounds.
    bool ShowOpen(QWidget* frmObject, const QString& strDefaultFileName,
                  const QString& strDefaultFolder, const FilterArray& strFilterNames,
                  const FilterArray& strFilterTypes, std::int16_t intFilterIndex,
                  const QString& strDefaultExt, const QString& strDialogTitle, bool blnMulti);
    // Shows the Save File dialog box. As ShowOpen, without a multiple choice.
    bool ShowSave(QWidget* frmObject, const QString& strDefaultFileName,
                  const QString& strDefaultFolder, const FilterArray& strFilterNames,
                  const FilterArray& strFilterTypes, std::int16_t intFilterIndex,
                  const QString& strDefaultExt, const QString& strDialogTitle);

  private:
    bool option(std::uint32_t bit) const { return (options_ & bit) != 0; }
    void setOption(std::uint32_t bit, bool blnValue);

    void FillRecord(QWidget* frmObject, const QString& strDefaultFileName,
                    const QString& strDefaultFolder, const FilterArray& strFilterNames,
                    const FilterArray& strFilterTypes, std::int16_t intFilterIndex,
                    const QString& strDefaultExt, const QString& strDialogTitle, bool blnMulti);
    bool TakeReply(const DialogReply& reply, bool blnMulti);
    QString ShortPathName(const QString& path);

    std::unique_ptr<DialogBackend> backend_;
    std::uint32_t options_ = 0;
    DialogRequest record_;

    QString pathFile_;
    QString path_;
    QString file_;
    QString extension_;
    QString file83_;
    QString pathFile83_;
    bool readOnly_ = false;
};

}  // namespace zarvik
