// SPDX-License-Identifier: GPL-3.0-or-later
// Measures what the detectors see on photographs: each picture as it is, then hidden at
// level 1 with half of what fits, once with replacement and once with matching, a random
// password of eight capitals and digits and random text each time. Every picture is saved
// as BMP to the output folder, so that an independent implementation can check our SPA on
// exactly the same pixels, and every hidden text is read back.
//
//   zarvik_detect_measure OUTPUT_FOLDER PICTURE...
//
// One line a picture and way, tab-separated: name, way, SPA red, green, blue (clamped, then
// unclamped), RS red, green, blue, chi-square p, flagged (1 or 0), read back (1 or 0).
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <random>
#include <string>

#include "Analysis.h"
#include "Embedder.h"
#include "ExactCapacity.h"
#include "Extractor.h"
#include "PictureStore.h"
#include "PixelCounts.h"
#include "RandomBits.h"
#include "SamplePairs.h"
#include "UnattendedRead.h"

namespace {

using namespace zarvik;

constexpr int kLevel = 1;
constexpr double kShareOfCapacity = 0.5;

void Report(const std::string& name, const char* way, const ConstRaster& raster, bool readBack) {
    const detect::PictureAnalysis a = detect::Analyse(raster);
    const detect::PixelCounts counts = detect::CountPixels(raster, 1);
    std::printf("%s\t%s", name.c_str(), way);
    for (const auto& ch : a.channels) std::printf("\t%.6f", ch.spa);
    for (const auto& ch : counts.channels) std::printf("\t%.6f", detect::SpaRate(ch.spa));
    for (const auto& ch : a.channels) std::printf("\t%.6f", ch.rs);
    std::printf("\t%.6f\t%d\t%d\n", a.chiSquare, a.flagged ? 1 : 0, readBack ? 1 : 0);
}

bool Save(const PictureStore& store, const QString& path) {
    const StoreResult saved = store.SavePictureFile(FileName(path));
    if (!saved.ok()) std::fprintf(stderr, "%s\n", saved.message().toLocal8Bit().constData());
    return saved.ok();
}

}  // namespace

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: zarvik_detect_measure OUTPUT_FOLDER PICTURE...\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    std::mt19937 rng(2024);  // the same passwords and texts on every run
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const std::string name = QFileInfo(path).completeBaseName().toStdString();
        PictureStore store;
        if (const StoreResult loaded = store.LoadPictureFile(FileName(path)); !loaded.ok()) {
            std::fprintf(stderr, "%s\n", loaded.message().toLocal8Bit().constData());
            ++failures;
            continue;
        }
        const QString base = out + QLatin1Char('/') + QString::fromStdString(name);
        if (!Save(store, base + QStringLiteral("-clean.bmp"))) return 1;
        Report(name, "clean", store.readOnlyRaster(), true);

        for (const Embedding way : {Embedding::Replacement, Embedding::Matching}) {
            store.RestoreBackup();
            std::string password;
            for (int k = 0; k < 8; ++k)
                password += "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[rng() % 36];
            const StepSequence steps(password);
            Raster raster = store.raster();
            const std::int64_t fits = ExactMaxChars(VisitedPixels(raster, steps), kLevel);
            std::string text(static_cast<std::size_t>(static_cast<double>(fits) * kShareOfCapacity),
                             ' ');
            for (char& c : text) c = static_cast<char>(32 + rng() % 95);  // printable ASCII
            EngineState state;
            SystemRandomBits coins;
            Embed(raster, text, steps, kLevel, state, nullptr, way, &coins);
            UnattendedRead host;
            const ReadReport read = Extract(raster, steps, state, host);
            const bool readBack = read.end == ReadEnd::Found && state.msg == text;
            failures += readBack ? 0 : 1;
            const bool matching = way == Embedding::Matching;
            if (!Save(store, base + (matching ? QStringLiteral("-matching.bmp")
                                              : QStringLiteral("-replacement.bmp"))))
                return 1;
            Report(name, matching ? "matching" : "replacement", raster, readBack);
        }
    }
    return failures == 0 ? 0 : 1;
}
