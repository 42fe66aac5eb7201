/*
 * Turns variables into styled texts and puts them in display order. VariablesViewTexts walks the
 * space by index and passes each chosen variable to VariableLineText, which writes either a plain
 * value or an object's attributes. Building a text also clears Changed flags, although the space
 * arrives as const, so a second build straight after the first has no red in it.
 */
#include "interpreter/UVariablenText.h"

#include <algorithm>

namespace qor {

namespace {

void AppendName(std::string& text, std::string_view name) {
    text += StyleBoldOn;
    text += name;
    text += StyleBoldOff;
}

void AppendValuePart(std::string& text, TVariant& value) {
    if (value.Changed) text += StyleRedOn;
    text += value.DisplayText();
    if (value.Changed) text += StyleRedOff;
    value.Changed = false;
}

// " = (" then the shown attributes; an attribute holding an object shows only its name.
void AppendAttributes(std::string& text, const TObjekt* objekt) {
    text += " = (";
    bool first = true;
    // Without an object the entry ends in " = ()".
    if (objekt) {
        for (const auto& attribute : objekt->Attributes()) {
            if (attribute->Hidden) continue;
            // The comma depends on what has been shown, not on the index, so hidden attributes at
            // the front leave no stray comma.
            if (!first) text += ',';
            first = false;
            AppendName(text, attribute->Name);
            // Stopping at the name also keeps objects that refer to each other from being followed
            // endlessly. The Changed flag of such an attribute stays as it was.
            if (attribute->Value.Kind() == ValueKind::Objekt) continue;
            text += " = ";
            AppendValuePart(text, attribute->Value);
        }
    }
    text += ')';
}

void AddLine(std::vector<std::string>& texts, const TVariable& variable) {
    if (auto text = VariableLineText(variable)) texts.push_back(std::move(*text));
}

} // namespace

std::optional<std::string> VariableLineText(const TVariable& variable) {
    TVariant& value = variable.Value();
    if (value.Kind() == ValueKind::Methode || variable.Predefined()) return std::nullopt;
    std::string text;
    AppendName(text, variable.Name());
    if (value.Kind() == ValueKind::Objekt) {
        AppendAttributes(text, value.AsObject());
    } else {
        text += " = ";
        AppendValuePart(text, value);
    }
    return text;
}

std::vector<std::string> VariablesViewTexts(const TVarSpace& space) {
    std::vector<std::string> texts;
    const std::int32_t count = space.VariableCount();
    const bool inMethod = space.FrameCount() > 0;
    // With 10 variables and frames starting at 4 and 7, this shows 7 to 9 and the loops below show
    // 0 to 3; 4 to 6 belong to an outer call. Without a frame all 10 are global.
    if (inMethod)
        for (std::int32_t i = space.FrameStart(space.FrameCount() - 1); i < count; ++i)
            AddLine(texts, space.Variable(i));
    const std::int32_t globals = inMethod ? space.FrameStart(0) : count;
    for (std::int32_t i = 0; i < globals; ++i)
        if (space.Variable(i).Value().Kind() != ValueKind::Objekt) AddLine(texts, space.Variable(i));
    for (std::int32_t i = 0; i < globals; ++i)
        if (space.Variable(i).Value().Kind() == ValueKind::Objekt) AddLine(texts, space.Variable(i));
    return texts;
}

std::string WithoutStyleBytes(std::string_view styled) {
    std::string text;
    text.reserve(styled.size());
    // The style bytes are the unbroken range 1 to 4, so one comparison finds them. UTF-8 bytes
    // beyond ASCII lie outside it whether char is signed or not.
    std::copy_if(styled.begin(), styled.end(), std::back_inserter(text),
                 [](char c) { return c < StyleBoldOn || c > StyleRedOff; });
    return text;
}

} // namespace qor
