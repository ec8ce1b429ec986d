#include "Batch.h"

#include <QJsonDocument>

#include "Console.h"
#include "ExitStatus.h"

namespace zarvik {
namespace {

int Badness(int status) {
    switch (status) {
        case exit_status::kOk:
            return 0;
        case exit_status::kNoneFound:
            return 1;
        case exit_status::kPartial:
            return 2;
        case exit_status::kUnsealFailed:
            return 3;
        default:
            return 4;
    }
}

}  // namespace

int WorseStatus(int a, int b) { return Badness(b) > Badness(a) ? b : a; }

int Batch::Run(const std::function<int(const QString& file)>& one) {
    const bool several = files_.size() > 1;
    int worst = exit_status::kOk;
    for (qsizetype i = 0; i < files_.size(); ++i) {
        current_ = several ? files_.at(i) : QString();
        printed_ = false;
        if (several && !json_) {
            // A blank line parts one file's output from the next, as `head` parts them.
            console::OutLine((i > 0 ? QStringLiteral("\n") : QString()) +
                             QStringLiteral("==> %1 <==").arg(files_.at(i)));
        }
        const int status = one(files_.at(i));
        // A script reading the lines still learns of each file that could not be read.
        if (several && json_ && !printed_) {
            PrintJson({{QStringLiteral("status"), status}});
        }
        worst = WorseStatus(worst, status);
    }
    return worst;
}

void Batch::PrintJson(QJsonObject object) {
    if (!current_.isEmpty()) object.insert(QStringLiteral("file"), current_);
    console::Out(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
    printed_ = true;
}

}  // namespace zarvik
