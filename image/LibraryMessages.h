// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace zarvik {

// Catches what the image libraries say while a picture decodes, so that none of it reaches
// the terminal raw and the decoder can tell the user in its own words. Qt's decoders speak
// through Qt's message handler; libpng and libtiff write straight to standard error, so that
// is caught too, in memory, for the catcher's life. One catcher at a time.
class LibraryMessages {
  public:
    LibraryMessages();
    ~LibraryMessages();

    LibraryMessages(const LibraryMessages&) = delete;
    LibraryMessages& operator=(const LibraryMessages&) = delete;

    // Stops catching; the lines said since the start, without the libraries' prefixes
    // ("libpng error: "). Later calls give nothing more.
    QStringList Finish();

  private:
    void Restore();

    QtMessageHandler previousHandler_ = nullptr;
    int savedStandardError_ = -1;
    int memory_ = -1;
    bool finished_ = false;
};

}  // namespace zarvik
