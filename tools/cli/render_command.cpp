// SPDX-License-Identifier: GPL-3.0-or-later
#include "render_command.h"
#include "data_files.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/chord_catalogue.h"
#include "core/command_state.h"
#include "core/message_table.h"
#include "core/prompter.h"
#include "document/document_state.h"
#include "playback/devices/score_render.h"

namespace quillane::cli {

namespace {

// Answers every box of the renderer as a user who says no (OK where OK is the only button)
// and keeps the texts it showed, for the report.
class RecordingPrompter : public core::IPrompter {
public:
    // Records every text shown. It answers Ok when Ok is the only button, Cancel to Ok/Cancel, and
    // No to anything else, so rendering never waits for a person.
    Answer Show(const QString& text, Icon, Buttons buttons, const QString&) override {
        shown << text;
        return buttons == Buttons::Ok         ? Answer::Ok
               : buttons == Buttons::OkCancel ? Answer::Cancel
                                              : Answer::No;
    }
    void Beep() override {}
    QStringList shown;
};

// "\r\n" is replaced before a lone '\r'. In the other order each CR LF would become two line
// breaks.
QString Lines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Indented JSON as the printed output, with nothing for the error part.
CommandOutput Json(int status, const QJsonObject& object) {
    return {status, QJsonDocument(object).toJson(QJsonDocument::Indented), {}};
}

}  // namespace

// Loads the data files, then the harmony file, then renders. Data-file trouble is plain text with
// status 2, while a refused file or a failed render is reported as JSON.
CommandOutput RunRender(const RenderOptions& options, const QString& appFolder) {
    // Loading checks chord symbols against the catalogue, as the program does.
    DataFiles data;
    if (const auto loaded = data.Load(appFolder); !loaded) {
        return {kExitUsage,
                {},
                (QStringLiteral("quillane-cli: ") + loaded.error() + QStringLiteral("\n")).toUtf8()};
    }
    const core::MessageTable& messages = data.messages;

    // A refused file yields status 3 with all its message texts on separate lines and the load
    // error's code.
    auto loaded = data.LoadHarmony(options.file);
    if (!loaded) {
        return Json(kExitRefused, QJsonObject{{QStringLiteral("error"),
                                               Lines(loaded.error().texts.join(QStringLiteral("\n")))},
                                              {QStringLiteral("load_error"), loaded.error().code}});
    }
    const document::Score& score = *loaded;

    // Collects whatever the renderer shows, so the texts can explain a failure.
    RecordingPrompter prompter;
    const playback::devices::RenderResult result = playback::devices::RenderScoreToWav(
        score, options.tempo, options.output, prompter, messages);
    if (!result) {
        // The texts the renderer showed come first. The renderer's own error is added unless boxes
        // were shown and the error begins "the score", since those boxes already say why. With no
        // boxes shown, the error is always added.
        QStringList why = prompter.shown;
        if (why.isEmpty() || !result.error().startsWith(QStringLiteral("the score"))) {
            why << result.error();
        }
        return Json(kExitRunFailure,
                    QJsonObject{{QStringLiteral("error"), Lines(why.join(QStringLiteral("\n")))}});
    }
    // The output path is made absolute, so the report names the file wherever the command was run
    // from.
    return Json(kExitOk, QJsonObject{{QStringLiteral("output"),
                                      QFileInfo(options.output).absoluteFilePath()},
                                     {QStringLiteral("tempo"), result->tempo},
                                     {QStringLiteral("slots"), score.Exercise.SlotCount()},
                                     {QStringLiteral("interval_ms"), result->intervalMs},
                                     {QStringLiteral("seconds"), result->seconds}});
}

QString RenderUsage() {
    return QStringLiteral(
        "Usage: quillane-cli render FILE.hm -o OUT.wav [--tempo BPM]\n"
        "Plays the score's main pane from the start, as the play mode does, through the built-in\n"
        "synthesizer into a 44.1 kHz stereo WAV file (faster than real time). BPM is 20..400;\n"
        "without it the tempo the score loads with. Prints {\"output\", \"tempo\", \"slots\",\n"
        "\"interval_ms\", \"seconds\"} as JSON. Exit status: 0 written, 1 the score cannot be\n"
        "played or the file cannot be written, 2 bad arguments or data files, 3 the harmony file\n"
        "was refused.\n");
}

// Only the first -o and the first file are taken. A second file, a second -o or any other dash
// word is refused with the help text.
int RunRenderCommand(const QStringList& args) {
    RenderOptions render;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("-o") && i + 1 < args.size() && render.output.isEmpty()) {
            render.output = args[++i];
        } else if (args[i] == QStringLiteral("--tempo") && i + 1 < args.size()) {
            bool number = false;
            // A failed conversion or a tempo outside 20..400 is refused. An explicit "--tempo 0"
            // is refused too, though 0 in RenderOptions means the score's own tempo.
            render.tempo = args[++i].toInt(&number);
            if (!number || render.tempo < kMinTempo || render.tempo > kMaxTempo) {
                return RefuseArguments(QStringLiteral("--tempo takes a whole number from %1 to %2")
                                           .arg(kMinTempo)
                                           .arg(kMaxTempo),
                                       RenderUsage);
            }
        } else if (!args[i].startsWith(u'-') && render.file.isEmpty()) {
            render.file = args[i];
        } else {
            return RefuseArguments(QStringLiteral("unexpected argument \"%1\"").arg(args[i]),
                                   RenderUsage);
        }
    }
    // Checked after every argument has been read, so the order of the arguments does not matter.
    if (render.file.isEmpty() || render.output.isEmpty()) {
        return RefuseArguments(QStringLiteral("FILE.hm and -o OUT.wav are required"), RenderUsage);
    }
    return Emit(RunRender(render, AppFolder()));
}

}  // namespace quillane::cli
