// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_command.h"
#include "export_score_command.h"
#include "data_files.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "core/chord_catalogue.h"
#include "core/command_state.h"
#include "core/message_table.h"
#include "document/document_state.h"
#include "document/note_pitch.h"
#include "document/settings_record.h"
#include "print/bmp_writer.h"
#include "print/page_layout.h"
#include "render/page_renderer.h"
#include "render/score_glyphs.h"

namespace quillane::cli {

namespace {

// Errors here go to standard error as plain text, unlike the JSON errors of the solver commands.
CommandOutput Fail(int status, const QString& text) {
    return {status, {}, (QStringLiteral("quillane-cli: ") + text + QStringLiteral("\n")).toUtf8()};
}

// Renders the page to an image and views its pixels as 32-bit words, with a row stride of
// bytesPerLine / 4. FindTrimRows picks the rows only when trim is set. The packed rows become a
// BMP that is as many rows high as the range counts.
QByteArray BitmapOf(const print::PageLayout& layout, const render::PageInput& input, bool trim) {
    const QImage picture = render::RenderPicture(layout, input);
    const print::PictureView view{picture.width(), picture.height(),
                                  reinterpret_cast<const uint32_t*>(picture.constBits()),
                                  static_cast<int>(picture.bytesPerLine() / 4)};
    const print::RowRange rows =
        trim ? print::FindTrimRows(view) : print::RowRange{picture.height() - 1, 0};
    return print::BmpFile(picture.width(), rows.Count(), print::PackRows(view, rows));
}

// Writes one format; the one place that knows the formats.
CommandOutput WriteFormat(ExportFormat format, const ExportOptions& options,
                          const render::PageInput& input) {
    // Both page formats lay the page out at the default viewport width.
    const int width = print::kDefaultViewportWidth;
    core::Result<void, QString> written;
    switch (format) {
        case ExportFormat::Pdf:
            // PDF always uses the Normal layout variant with the titled page.
            written = render::WritePdf(
                options.output,
                print::LayOutPage(input.exercise, width, print::PageVariant::Normal),
                render::TitledPdfPage(input));
            break;
        case ExportFormat::Bmp: {
            // With trim, the layout uses the Trimmed variant and BitmapOf also cuts the empty
            // rows.
            const auto variant =
                options.trim ? print::PageVariant::Trimmed : print::PageVariant::Normal;
            // The whole BMP is built in memory and then handed to WriteFileReplacing.
            written = print::WriteFileReplacing(
                options.output,
                BitmapOf(print::LayOutPage(input.exercise, width, variant), input, options.trim));
            break;
        }
        case ExportFormat::MusicXml:  // written from the score, not the page (RunExport)
        case ExportFormat::Midi:
        case ExportFormat::Unknown:
            // RunExport routes these formats elsewhere and refuses Unknown before calling here, so
            // only a direct call reaches this branch; it is refused as an unknown format.
            return Fail(kExitUsage, QStringLiteral("unknown output format: ") + options.output);
    }
    // A write failure ends with kExitRunFailure, and the message is prefixed by the output path.
    if (!written) {
        return Fail(kExitRunFailure, options.output + QStringLiteral(": ") + written.error());
    }
    // Success writes nothing to either stream, and the status defaults to kExitOk.
    return {};
}

}  // namespace

QString ExportUsage() {
    return QStringLiteral(
        "Usage: quillane-cli export FILE.hm -o OUT.pdf|OUT.bmp|OUT.musicxml|OUT.mid [--trim]\n"
        "                          [--catalogue Chord2.crd]\n"
        "Writes the score's page: a PDF on A4 pages, or a 1-bit bitmap (--trim: without the\n"
        "empty margins); or the score as MusicXML 4.0 or a Standard MIDI File. Exit status: 0 "
        "written, 1 not written, 2 bad arguments or unknown\n"
        "format, 3 the harmony file was refused.\n");
}

// The suffix is compared in lower case, so OUT.PDF counts as PDF. ".xml" counts as MusicXML and
// ".midi" as MIDI; no suffix or any other suffix gives Unknown.
ExportFormat ExportFormatOf(const QString& outputPath) {
    const QString suffix = QFileInfo(outputPath).suffix().toLower();
    if (suffix == QStringLiteral("pdf")) {
        return ExportFormat::Pdf;
    }
    if (suffix == QStringLiteral("bmp")) {
        return ExportFormat::Bmp;
    }
    if (suffix == QStringLiteral("musicxml") || suffix == QStringLiteral("xml")) {
        return ExportFormat::MusicXml;
    }
    if (suffix == QStringLiteral("mid") || suffix == QStringLiteral("midi")) {
        return ExportFormat::Midi;
    }
    return ExportFormat::Unknown;
}

// The format checks come before any file is read, so a bad output name, or --trim on anything but
// a bitmap, fails at once with kExitUsage.
CommandOutput RunExport(const ExportOptions& options, const QString& appFolder) {
    const ExportFormat format = ExportFormatOf(options.output);
    if (format == ExportFormat::Unknown) {
        return Fail(kExitUsage, QStringLiteral("unknown output format: ") + options.output);
    }
    if (options.trim && format != ExportFormat::Bmp) {
        return Fail(kExitUsage, QStringLiteral("--trim applies to bitmaps only"));
    }
    // Score formats go to RunExportScore with the file, output and catalogue. trim is not passed
    // on, since it was refused above for these formats.
    if (format == ExportFormat::MusicXml || format == ExportFormat::Midi) {
        ExportScoreOptions scoreOptions;
        scoreOptions.file = options.file;
        scoreOptions.output = options.output;
        scoreOptions.catalogue = options.catalogue;
        return RunExportScore(scoreOptions, appFolder);
    }
    DataFiles data;
    // Page formats load the catalogue from the application folder; options.catalogue is used only
    // on the score-format path above.
    if (const auto loaded = data.Load(appFolder); !loaded) {
        return Fail(kExitUsage, loaded.error());
    }
    auto loaded = data.LoadHarmony(options.file);
    if (!loaded) {
        // The refusal texts are joined with spaces onto one line after the file name.
        return Fail(kExitRefused,
                    options.file + QStringLiteral(": ") +
                        loaded.error().texts.join(QStringLiteral(" ")));
    }
    document::Score& score = *loaded;

    document::AddcolnClass(score);
    render::PageInput input;
    input.collection = score.ElementCollection;
    input.exercise = score.Exercise;
    // The key-name language is taken from a default-constructed SettingsRecord.
    input.keyNameLanguage = document::SettingsRecord{}.KeyNameLanguage;
    input.keyName = render::KeyNameOfScore(input.exercise, input.keyNameLanguage);
    // The music font is loaded from bravura.otf in the application folder. An empty family name
    // means it was not loaded, which ends with kExitUsage.
    input.musicFamily = render::LoadMusicFont(appFolder + QStringLiteral("bravura.otf"));
    if (input.musicFamily.isEmpty()) {
        return Fail(kExitUsage, QStringLiteral("the music font bravura.otf is missing"));
    }
    return WriteFormat(format, options, input);
}

int RunExportCommand(const QStringList& args) {
    ExportOptions options;
    // Arguments are scanned by hand. Only the first -o counts, and a second one falls to the
    // refusal branch. A later --catalogue replaces an earlier one. The first argument without a
    // leading dash is the file, and a second such argument is refused. An -o or --catalogue at the
    // end, with no value after it, is also refused.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("-o") && i + 1 < args.size() && options.output.isEmpty()) {
            options.output = args[++i];
        } else if (args[i] == QStringLiteral("--trim")) {
            options.trim = true;
        } else if (args[i] == QStringLiteral("--catalogue") && i + 1 < args.size()) {
            options.catalogue = args[++i];
        } else if (!args[i].startsWith(u'-') && options.file.isEmpty()) {
            options.file = args[i];
        } else {
            return RefuseArguments(QStringLiteral("unexpected argument \"%1\"").arg(args[i]),
                                   ExportUsage);
        }
    }
    // Both the file and the output are required; "export a.hm" alone is refused here with
    // kExitUsage.
    if (options.file.isEmpty() || options.output.isEmpty()) {
        return RefuseArguments(QStringLiteral("FILE.hm and -o OUT are required"), ExportUsage);
    }
    return Emit(RunExport(options, AppFolder()));
}

}  // namespace quillane::cli
