// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileInfo>
#include <QStringList>

#include "DialogBackend.h"

namespace zarvik::test {

// A dialog backend that answers each open or save with the next path it was given, as a
// user who typed it and pressed OK; an empty path is a Cancel. It keeps the requests.
class ScriptedPaths : public DialogBackend {
  public:
    explicit ScriptedPaths(QStringList* answers, QList<DialogRequest>* requests = nullptr)
        : answers_(answers), requests_(requests) {}

    DialogReply ShowOpen(const DialogRequest& request) override { return Answer(request); }
    DialogReply ShowSave(const DialogRequest& request) override { return Answer(request); }
    int ShortPathName(const QString&, QString&, int) override { return 0; }

  private:
    DialogReply Answer(const DialogRequest& request) {
        if (requests_ != nullptr) requests_->append(request);
        DialogReply reply;
        if (answers_->isEmpty()) return reply;
        const QString path = answers_->takeFirst();
        if (path.isEmpty()) return reply;
        reply.confirmed = true;
        reply.file = path + QChar(0);
        const QFileInfo info(path);
        reply.fileOffset = static_cast<std::uint16_t>(path.size() - info.fileName().size());
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        reply.fileExtension =
            static_cast<std::uint16_t>(dot > reply.fileOffset ? dot + 1 : path.size());
        return reply;
    }

    QStringList* answers_;
    QList<DialogRequest>* requests_;
};

}  // namespace zarvik::test
