/*
 * Turns one program file into pictures, one per structogram, as PNG or SVG. The call is parsed,
 * the platform checked and the program loaded before anything is drawn, and a failure in these
 * steps ends the command with status 2. The program's lines then become diagrams, each of which is
 * laid out, painted and written on its own. The exit status gathers what happened while writing
 * and whether the blocks closed.
 */
#include "app/StructogramCommand.h"

#include "app/RunPictures.h"
#include "base/UCp1252.h"
#include "drawing/UPlatform.h"
#include "frontend/UTextModel.h"
#include "structogram/UStructogramLayout.h"

#include <fstream>
#include <optional>
#include <ostream>

namespace qor {

namespace {

constexpr std::string_view Usage = "Aufruf: qor struktogramm (--png PRÄFIX | --svg PRÄFIX) PROGRAMM.qor\n";

struct TStructogramCall {
    std::string Prefix;
    bool Svg = false;
    std::string File;
};

// Takes the option and the program file in either order and writes the reason to err before
// returning nullopt. For example "--svg out p.qor" gives Prefix "out", Svg true and File "p.qor".
std::optional<TStructogramCall> ParseCall(const std::vector<std::string>& args, std::ostream& err) {
    TStructogramCall call;
    bool format = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--png" || arg == "--svg") {
            if (format) {
                err << "qor struktogramm: nur eines von --png und --svg angeben.\n";
                return std::nullopt;
            }
            if (i + 1 >= args.size()) {
                err << "qor struktogramm: Nach " << arg << " fehlt ein Wert.\n";
                return std::nullopt;
            }
            // The increment consumes the value, so the loop does not take it for the program file;
            // arg still names the option, while args[i] is now the prefix.
            const std::string error = PicturePrefixError(arg, args[++i]);
            if (!error.empty()) {
                err << "qor struktogramm: " << error << "\n";
                return std::nullopt;
            }
            format = true;
            call.Svg = arg == "--svg";
            call.Prefix = args[i];
        } else if (arg.starts_with("-") || !call.File.empty()) {
            err << "qor struktogramm: unerwartetes Argument \"" << arg << "\"\n" << Usage;
            return std::nullopt;
        } else {
            call.File = arg;
        }
    }
    if (!format || call.File.empty()) {
        err << Usage;
        return std::nullopt;
    }
    return call;
}

bool WriteFile(const std::string& file, const std::string& data) {
    std::ofstream out(file, std::ios::binary);
    out << data;
    // Flushing before the test brings out errors of buffered writes; a file that could not be
    // opened also ends up false here, as its stream stays failed.
    return static_cast<bool>(out.flush());
}

// Draws one diagram into a picture of its size and writes it.
bool WriteDiagram(const TStructDiagram& diagram, const std::string& file, bool svg) {
    TPlatform& platform = Platform();
    // The layout comes first because its width and height set the size of the picture, so text is
    // measured on a separate canvas.
    const TDiagramLayout layout = LayoutDiagram(diagram, platform.MeasureCanvas());
    if (svg) {
        const std::unique_ptr<TPictureRecorder> recorder =
            platform.CreatePictureRecorder(layout.Width, layout.Height);
        PaintDiagram(layout, recorder->Canvas());
        return WriteFile(file, recorder->Finish().Data);
    }
    const std::unique_ptr<TBitmap> bitmap = platform.CreateBitmap(layout.Width, layout.Height);
    PaintDiagram(layout, bitmap->Canvas());
    return bitmap->SaveToPngFile(file);
}

} // namespace

int RunStructogramCommand(const std::vector<std::string>& args, TCommandLineIo io) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        io.Out << Usage;
        return 0;
    }
    const std::optional<TStructogramCall> call = ParseCall(args, io.Err);
    if (!call) return 2;
    if (!PlatformInstalled()) {
        io.Err << "qor struktogramm: dieses qor kann keine Bilder zeichnen.\n";
        return 2;
    }
    TTextModel program;
    const TLoadResult loaded = program.LoadFromFile(call->File);
    if (!loaded.Loaded) {
        io.Err << "qor: " << Cp1252ToUtf8(loaded.Error) << "\n";
        return 2;
    }
    if (!loaded.Notice.empty()) io.Err << loaded.Notice << "\n";
    WarnAboutHeader(loaded.Header, io.Err);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(program.Count()));
    for (int i = 0; i < program.Count(); ++i)
        lines.push_back(program.Text(i));
    const TStructogram structogram = BuildStructogram(lines);
    int status = 0;
    // The index also picks the file name: prefix "bild" with two diagrams gives bild.svg and
    // bild-2.svg. A failed write does not stop the loop, so the remaining pictures are still
    // tried.
    for (std::size_t i = 0; i < structogram.Diagrams.size(); ++i) {
        const std::string file = PictureFileName(call->Prefix, i, call->Svg ? ".svg" : ".png");
        if (!WriteDiagram(structogram.Diagrams[i], file, call->Svg)) {
            io.Err << "qor struktogramm: " << file << " kann nicht geschrieben werden.\n";
            status = 2;
        }
    }
    // A write failure outranks an unclosed block: status 2 stays and this message is left out.
    if (structogram.Error && status == 0) {
        const TStructError& error = *structogram.Error;
        io.Err << "qor struktogramm: Zeile " << error.Line + 1 << ", Spalte " << error.Column << ": "
               << Cp1252ToUtf8(error.Message) << " Das Struktogramm endet dort.\n";
        status = 1;
    }
    return status;
}

} // namespace qor
