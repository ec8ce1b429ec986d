// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <string>

#include "BmpWriter.h"
#include "CliProcess.h"
#include "QtPictures.h"
#include "TestNames.h"

namespace zarvik::test {

// A fresh folder for each test, with helpers to make the files the program is given.
class CliTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString Path(const QString& name) const { return folder.filePath(name); }

    // A 24-bit BMP of seeded random colours, as the window saves them.
    QString MakePicture(int width, int height, const QString& name = QStringLiteral("in.bmp"),
                        unsigned seed = 1) {
        const QString path = Path(name);
        EXPECT_TRUE(BmpWriter::Save(NoisePicture(width, height, seed), path).ok());
        return path;
    }

    QString MakeFile(const QString& name, const QByteArray& bytes) {
        const QString path = Path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray Contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

}  // namespace zarvik::test
