#pragma once

#include <QStringList>

namespace zarvik {

// zarvik-cli hide IN OUT: loads IN as LOAD IMAGE does, applies the text as APPLY MESSAGE
// does and saves OUT as the 24-bit BMP that SAVE IMAGE writes. `arguments` are the
// program's name and what follows "hide"; gives the exit status.
int RunHide(const QStringList& arguments);

}  // namespace zarvik
