// The window's APPLY MESSAGE and READ MESSAGE against the engine's own work on the same
// 48-megapixel picture and the same million-character text: what the window adds is
// taking the text out of its box and putting it back. Typing into such a text, with its
// marks of what will not survive in view, must stay quick.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>

#include "Cp1252.h"
#include "Embedder.h"
#include "Extractor.h"
#include "PasswordBox.h"
#include "PictureStore.h"
#include "PictureView.h"
#include "TextBox.h"
#include "UnattendedRead.h"
#include "frmMain.h"

namespace zarvik {
namespace {

// Lines of prose, as a long message would be.
QString MillionCharacters() {
    const QString line = QStringLiteral(
        "The quick brown fox jumps over the lazy dog, and the dog does not mind at all.\n");
    QString text;
    while (text.size() < 1'000'000) text += line;
    text.truncate(1'000'000);
    return text;
}

// One window with a 48-megapixel picture loaded as a picture given at start is, shared by the
// cases. The window is the program's own, message boxes and all: nothing it does here shows
// one.
struct Scene {
    QTemporaryDir folder;
    std::unique_ptr<frmMain> window;
    QString text = MillionCharacters();

    Scene() {
        static int argc = 1;
        static char name[] = "zarvik_bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
        QImage picture(8000, 6000, QImage::Format_RGB888);
        picture.fill(QColor(90, 140, 200));
        const QString path = folder.filePath(QStringLiteral("big.bmp"));
        picture.save(path, "BMP");
        window = std::make_unique<frmMain>();
        window->LoadGivenPicture(path);
    }

    static Scene& Get() {
        static Scene scene;
        return scene;
    }
};

void BM_WindowApply(benchmark::State& state) {
    Scene& scene = Scene::Get();
    for (auto _ : state) {
        state.PauseTiming();
        scene.window->txtText->setPlainText(scene.text);
        scene.window->txtPassword->setText(QStringLiteral("A"));
        state.ResumeTiming();
        scene.window->cmdApply_Click();
    }
}
BENCHMARK(BM_WindowApply)->Unit(benchmark::kMillisecond);

void BM_EngineApply(benchmark::State& state) {
    Scene& scene = Scene::Get();
    const std::string codes = cp1252::Encode({reinterpret_cast<const char16_t*>(scene.text.utf16()),
                                              static_cast<std::size_t>(scene.text.size())});
    EngineState engine;
    for (auto _ : state) Embed(scene.window->store().raster(), codes, StepSequence("A"), 1, engine);
}
BENCHMARK(BM_EngineApply)->Unit(benchmark::kMillisecond);

// Lines of prose, or (unbroken = 1) one paragraph of a million characters, the most a
// text box can be asked to break into rows.
void BM_WindowRead(benchmark::State& state) {
    Scene& scene = Scene::Get();
    const QString text = state.range(0) ? QString(scene.text.size(), QLatin1Char('x')) : scene.text;
    scene.window->txtText->setPlainText(text);
    scene.window->txtPassword->setText(QStringLiteral("A"));
    scene.window->cmdApply_Click();
    for (auto _ : state) {
        state.PauseTiming();
        scene.window->txtPassword->setText(QStringLiteral("A"));
        state.ResumeTiming();
        scene.window->cmdRead_Click();
        // Showing it is part of the work: paint the box as the screen would.
        benchmark::DoNotOptimize(scene.window->txtText->grab());
    }
    if (scene.window->txtText->toPlainText() != text)
        state.SkipWithError("the message did not come back whole");
}
BENCHMARK(BM_WindowRead)->ArgName("unbroken")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A key typed into the middle of a million-character text, and the box painted as the
// screen would after it. In the marked text (marked = 1) every tenth character is one
// without a code or an end marker, so every row in view has marks; marked = 0 has none,
// for comparison. The key is taken back outside the timing, so every key meets the same
// rows.
void BM_WindowTyping(benchmark::State& state) {
    Scene& scene = Scene::Get();
    TextBox& box = *scene.window->txtText;
    QString text = scene.text;
    if (state.range(0)) {
        for (qsizetype i = 4; i < text.size(); i += 10)
            if (text[i] != u'\n') text[i] = i % 20 == 4 ? QChar(0x03A9) : QChar(0x00A7);
    }
    box.setPlainText(text);
    box.select(text.size() / 2, text.size() / 2);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    for (auto _ : state) {
        QApplication::sendEvent(&box, &key);
        benchmark::DoNotOptimize(box.grab());
        state.PauseTiming();
        QApplication::sendEvent(&box, &back);
        state.ResumeTiming();
    }
    state.counters["marks_in_view"] = static_cast<double>(box.marksInView().size());
    if (box.toPlainText() != text) state.SkipWithError("the text did not come back");
}
BENCHMARK(BM_WindowTyping)->ArgName("marked")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EngineRead(benchmark::State& state) {
    Scene& scene = Scene::Get();
    const QImage& picture = scene.window->pctPicture->picture();
    EngineState engine;
    for (auto _ : state) {
        UnattendedRead host;
        Extract(scene.window->store().raster(), StepSequence("A"), engine, host);
        benchmark::DoNotOptimize(engine.msg.data());
    }
    benchmark::DoNotOptimize(picture.constBits());
}
BENCHMARK(BM_EngineRead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zarvik
