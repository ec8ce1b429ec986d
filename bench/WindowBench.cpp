// SPDX-License-Identifier: GPL-3.0-or-later
// The window's APPLY MESSAGE and READ MESSAGE against the engine's own work on the same
// 48-megapixel picture and the same million-character text: what the window adds is
// taking the text out of its box and putting it back. Typing into such a text, with its
// marks of what will not survive in view, must stay quick. Resting the pointer on the
// estimate of a 250-megapixel picture must not freeze the window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtEndian>
#include <chrono>
#include <limits>
#include <random>
#include <thread>

#include "Cp1252.h"
#include "Embedder.h"
#include "ExactCapacityTip.h"
#include "Extractor.h"
#include "PasswordBox.h"
#include "PictureStore.h"
#include "PictureView.h"
#include "PixelWalk.h"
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
        // Never destroyed: at exit Qt's own statics (the keyboard of the typing case among
        // them) go before an application made here would, and its end would crash the run.
        [[maybe_unused]] static const QApplication* app = new QApplication(argc, argv);
        QImage picture(8000, 6000, QImage::Format_RGB888);
        picture.fill(QColor(90, 140, 200));
        const QString path = folder.filePath(QStringLiteral("big.bmp"));
        picture.save(path, "BMP");
        window = std::make_unique<frmMain>();
        window->LoadPictureWhenIdle(path);
    }

    static Scene& Get() {
        static Scene scene;
        return scene;
    }
};

// The picture as loaded again before each APPLY, so that each changes what a first one
// would: RESET, then the text and the password typed. With paused = 1 the APPLY comes a
// moment later, as a user's would; with 0 at once, so that it meets whatever RESET left
// still to do.
void ResetForApply(benchmark::State& state, Scene& scene) {
    scene.window->cmdReset_Click();
    if (state.range(0) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void BM_WindowApply(benchmark::State& state) {
    Scene& scene = Scene::Get();
    // The first APPLY after a load counts the picture as loaded, once: not timed.
    scene.window->txtText->setPlainText(QStringLiteral("first"));
    scene.window->txtPassword->setText(QStringLiteral("A"));
    scene.window->cmdApply_Click();
    for (auto _ : state) {
        state.PauseTiming();
        ResetForApply(state, scene);
        scene.window->txtText->setPlainText(scene.text);
        scene.window->txtPassword->setText(QStringLiteral("A"));
        state.ResumeTiming();
        scene.window->cmdApply_Click();
    }
}
BENCHMARK(BM_WindowApply)->ArgName("paused")->Arg(0)->Unit(benchmark::kMillisecond);
// Ten a repetition: each waits a moment untimed.
BENCHMARK(BM_WindowApply)->ArgName("paused")->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

// The engine's part of the same APPLY: the same text into the same picture as loaded, in
// memory of its own (the copy is not timed).
void BM_EngineApply(benchmark::State& state) {
    Scene& scene = Scene::Get();
    const std::string codes = cp1252::Encode({reinterpret_cast<const char16_t*>(scene.text.utf16()),
                                              static_cast<std::size_t>(scene.text.size())});
    EngineState engine;
    for (auto _ : state) {
        state.PauseTiming();
        scene.window->cmdReset_Click();
        const Raster raster = scene.window->store().raster();
        state.ResumeTiming();
        Embed(raster, codes, StepSequence("A"), 1, engine);
    }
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
// for comparison. With unbroken = 1 the lines of prose are one paragraph, which the box
// breaks into rows from its start to the rows in view after each key. The key is taken
// back outside the timing, so every key meets the same rows.
void BM_WindowTyping(benchmark::State& state) {
    Scene& scene = Scene::Get();
    TextBox& box = *scene.window->txtText;
    QString text = scene.text;
    if (state.range(1)) text.replace(u'\n', u' ');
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
BENCHMARK(BM_WindowTyping)
    ->ArgNames({"marked", "unbroken"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

// The engine's read of the same message as BM_WindowRead, from a picture of its own made
// as the window's is: what the window holds when this runs depends on what ran before.
void BM_EngineRead(benchmark::State& state) {
    const QString& text = Scene::Get().text;
    const std::string codes = state.range(0)
                                  ? std::string(static_cast<std::size_t>(text.size()), 'x')
                                  : cp1252::Encode({reinterpret_cast<const char16_t*>(text.utf16()),
                                                    static_cast<std::size_t>(text.size())});
    QImage picture(8000, 6000, QImage::Format_RGBX8888);
    picture.fill(QColor(90, 140, 200));
    const Raster raster(reinterpret_cast<std::uint32_t*>(picture.bits()), picture.width(),
                        picture.height());
    EngineState engine;
    Embed(raster, codes, StepSequence("A"), 1, engine);
    for (auto _ : state) {
        UnattendedRead host;
        Extract(raster, StepSequence("A"), engine, host);
        benchmark::DoNotOptimize(engine.msg.data());
    }
    if (engine.msg != codes) state.SkipWithError("the message did not come back whole");
}
BENCHMARK(BM_EngineRead)->ArgName("unbroken")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A window with a 20000 x 12500 picture (250 megapixels) loaded as a picture given to the
// program is, from a BMP file whose pixels are a hole in the file, so that making it costs no
// writing.
struct BigScene {
    QTemporaryDir folder;
    std::unique_ptr<frmMain> window;

    BigScene() {
        Scene::Get();  // the application
        const int width = 20000;
        const int height = 12500;
        const qint64 row = (width * 3 + 3) / 4 * 4;
        QByteArray header(54, '\0');
        auto* head = reinterpret_cast<uchar*>(header.data());
        head[0] = 'B';
        head[1] = 'M';
        qToLittleEndian<quint32>(static_cast<quint32>(54 + row * height), head + 2);
        qToLittleEndian<quint32>(54, head + 10);
        qToLittleEndian<quint32>(40, head + 14);
        qToLittleEndian<qint32>(width, head + 18);
        qToLittleEndian<qint32>(height, head + 22);
        qToLittleEndian<quint16>(1, head + 26);
        qToLittleEndian<quint16>(24, head + 28);
        const QString path = folder.filePath(QStringLiteral("big.bmp"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(header);
            file.resize(54 + row * height);
        }
        file.close();
        window = std::make_unique<frmMain>();
        window->LoadPictureWhenIdle(path);
    }

    static BigScene& Get() {
        static BigScene scene;
        return scene;
    }
};

// Passwords of one stride repeated, of ten mixed strides, and of 2,000 mixed strides (the
// slowest to count: whole turns of it no longer fit a row).
QString HoverPassword(std::int64_t kind) {
    if (kind == 0) return QStringLiteral("A");
    if (kind == 1) return QStringLiteral("ZARVIK2024");
    std::mt19937 random(5);
    QString password;
    for (int i = 0; i < 2000; ++i) password += QChar(static_cast<char16_t>(u'A' + random() % 26));
    return password;
}

// Rests the pointer on the estimate and waits until its tooltip shows the figure.
QString Hover(frmMain& window) {
    QHelpEvent asked(QEvent::ToolTip, QPoint(2, 2), window.lblMaxChars->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(window.lblMaxChars, &asked);
    if (QToolTip::text().endsWith(u'\u2026')) {
        QEventLoop wait;
        QObject::connect(&window.exactTip(), &ExactCapacityTip::counted, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return QToolTip::text();
}

// The first hover after a password is typed (cold, the count, until the figure shows), and
// every later one (warm, the kept figure), on the 250-megapixel picture.
void BM_WindowCapacityHover(benchmark::State& state) {
    BigScene& scene = BigScene::Get();
    if (scene.window->store().W() != 20000) {
        state.SkipWithError("the 250-megapixel picture did not load");
        return;
    }
    const QString password = HoverPassword(state.range(0));
    const bool cold = state.range(1) == 0;
    scene.window->txtPassword->setText(password);
    Hover(*scene.window);
    const int before = scene.window->exactTip().counts();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            scene.window->txtPassword->clear();
            scene.window->txtPassword_KeyUp();
            scene.window->txtPassword->setText(password);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(Hover(*scene.window));
    }
    state.counters["counts"] = scene.window->exactTip().counts() - before;
    QToolTip::hideText();
}
BENCHMARK(BM_WindowCapacityHover)
    ->ArgNames({"password", "warm"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What each hover cost before: the walk itself over the picture, pixel run by pixel run.
void BM_WalkedCount(benchmark::State& state) {
    BigScene& scene = BigScene::Get();
    const StepSequence steps(HoverPassword(state.range(0)).toLatin1().toStdString());
    for (auto _ : state) {
        PixelWalker walker(scene.window->store().readOnlyRaster(), steps);
        benchmark::DoNotOptimize(
            walker.Advance(std::numeric_limits<std::int64_t>::max(),
                           [](const std::uint32_t*, std::ptrdiff_t, std::int64_t) {}));
    }
}
BENCHMARK(BM_WalkedCount)
    ->ArgName("password")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zarvik
