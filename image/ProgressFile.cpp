#include "ProgressFile.h"

namespace zarvik {

ProgressFile::ProgressFile(QFile& file, ProgressSink& progress)
    : file_(file), meter_(&progress, file.size()) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QIODevice::seek(file.pos());
}

bool ProgressFile::seek(qint64 pos) { return file_.seek(pos) && QIODevice::seek(pos); }

qint64 ProgressFile::readData(char* data, qint64 maxSize) {
    const qint64 got = file_.read(data, maxSize);
    if (got < 0) setErrorString(file_.errorString());
    if (meter_.Due(file_.pos())) meter_.Report(file_.pos());
    return got;
}

}  // namespace zarvik
