#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace zarvik {

// One command over one or more pictures, one at a time, so that memory holds one picture.
// With one picture the output is the command's own; with several, each picture's plain
// output follows a line "==> FILE <==" (as `head` heads its files), and each JSON object
// carries the picture's name as "file", one object per line. A picture that fails does not
// stop the others.
class Batch {
  public:
    Batch(QStringList files, bool json) : files_(std::move(files)), json_(json) {}

    // Runs `one` on each file in turn and gives the worst exit status.
    int Run(const std::function<int(const QString& file)>& one);

    // For `one`: prints the file's JSON object on a line of its own.
    void PrintJson(QJsonObject object);

  private:
    QStringList files_;
    bool json_;
    QString current_;
    bool printed_ = false;
};

// The worse of two exit statuses: a failure, then a seal that cannot be opened, then an
// incomplete message, then none found.
int WorseStatus(int a, int b);

}  // namespace zarvik
