// SPDX-License-Identifier: GPL-3.0-or-later
// The harmony file (".hm") on its whole way into the score window: the bytes are written to a
// file and opened with the load command, which reads the records, checks them against the
// chord catalogue and places the stored notes and chord boxes on the staves. A refused file
// leaves the exercise that was shown before as it was; an accepted one can be saved and the
// saved file opens again.

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "../editor/chord_test_fakes.h"
#include "core/command_state.h"
#include "core/message_table.h"
#include "document/document_state.h"
#include "document/harmony_file.h"
#include "document/note_pitch.h"
#include "editor/accidentals.h"
#include "editor/file_commands.h"
#include "editor/note_editor.h"
#include "fuzz_target.h"

namespace {

using namespace quillane;

class NoDialogs : public document::IFileDialogs {
public:
    std::optional<QString> SaveFileName(const document::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> OpenFileName(const document::FileDialogRequest&) override {
        return std::nullopt;
    }
};

class NoStatusBar : public editor::IStatusBar {
public:
    void SetPanel(const QString&, const QString&) override {}
};

// The program's pieces around the score, as the score window builds them; a copy starts
// from the state of another window.
struct Window {
    document::Score score;
    document::DocumentState doc;
    editor::EditorState state;
    editor::testing::FakePrompter prompter;
    core::CommandStateTable commands;
    NoStatusBar status;
    NoDialogs dialogs;
    editor::IScoreWindowHost host;
    editor::NoteEditor noteEditor{score, state, doc.DirtyFlag, prompter, commands, &status};
    editor::Accidentals accidentals{noteEditor, &editor::testing::ShippedCatalogue()};
    editor::FileCommands files;

    Window(const core::MessageTable& messages, const Window* copyOf)
        : files(score, doc, state, noteEditor, accidentals, messages, prompter, dialogs, commands,
                &status, host, Context()) {
        if (copyOf) {
            score = copyOf->score;
            doc = copyOf->doc;
            state = copyOf->state;
            commands = copyOf->commands;
        }
    }
    static editor::FileCommandsContext Context() {
        editor::FileCommandsContext context;
        context.Catalogue = &editor::testing::ShippedCatalogue();
        return context;
    }
};

// What a save would write of the score shown, or "" when it holds a text a save refuses.
QByteArray Snapshot(document::Score& score) {
    document::AddcolnClass(score);
    document::HarmonyFile file;
    file.Header = score.Header;
    file.Exercise = score.Exercise;
    file.Elements = score.ElementCollection;
    QByteArray bytes;
    if (!document::EncodeHarmonyFile(file, &bytes).Ok()) {
        return {};
    }
    return bytes;
}

// Made once: the input file's place and a window showing a start exercise, which every run
// starts from.
struct Fixture {
    QTemporaryDir dir;
    QString input;
    QString start = QStringLiteral(QUILLANE_APP_DATA_DIR "/st01.hm");
    core::MessageTable messages;
    std::unique_ptr<Window> shown;
    QByteArray before;
    Fixture() {
        input = dir.filePath(QStringLiteral("input.hm"));
        messages.Load(QStringLiteral(QUILLANE_APP_DATA_DIR "/Message1.mgt"));
        shown = std::make_unique<Window>(messages, nullptr);
        shown->files.LoadHarmonyFile(start);
        if (!shown->prompter.boxes.empty() || shown->doc.CurrentFilePath != start) {
            fuzz::Violated("the start exercise does not load");
        }
        before = Snapshot(shown->score);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& shared = Shared();
    {
        QFile out(shared.input);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
                static_cast<qint64>(size)) {
            fuzz::Violated("cannot write the input file");
        }
    }

    Window window(shared.messages, shared.shown.get());
    window.files.LoadHarmonyFile(shared.input);
    if (window.doc.CurrentFilePath != shared.input) {
        // Refused: a reason was shown and the exercise on screen is untouched.
        QUILLANE_FUZZ_CHECK(!window.prompter.boxes.empty());
        QUILLANE_FUZZ_CHECK(Snapshot(window.score) == shared.before);
        return 0;
    }
    QUILLANE_FUZZ_CHECK(window.prompter.boxes.empty());

    // What the program saves of an accepted file, it opens again.
    const QByteArray saved = Snapshot(window.score);
    if (!saved.isEmpty()) {
        const document::HarmonyReadResult again = document::DecodeHarmonyFile(saved);
        if (!again.Ok()) {
            std::fprintf(stderr, "saved file refused: %s\n", again.error.toLocal8Bit().constData());
        }
        QUILLANE_FUZZ_CHECK(again.Ok());
    }
    return 0;
}
