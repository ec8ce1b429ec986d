// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "DialogBackend.h"

// Stands in for the platform dialog: records what it was asked and answers as scripted.
class ScriptedBackend final : public zarvik::DialogBackend {
  public:
    enum class Call { None, Open, Save };

    zarvik::DialogReply ShowOpen(const zarvik::DialogRequest& request) override;
    zarvik::DialogReply ShowSave(const zarvik::DialogRequest& request) override;
    int ShortPathName(const QString& path, QString& buffer, int capacity) override;

    // The answer of every dialog from now on.
    zarvik::DialogReply reply;
    // The short form the lookup writes; empty for none.
    QString shortForm;
    // When set, the lookup reports this length instead and writes nothing.
    int reportedShortLength = -1;

    Call lastCall = Call::None;
    int dialogsShown = 0;
    zarvik::DialogRequest lastRequest;
    QStringList shortPathQueries;
    int lastShortCapacity = 0;
};
