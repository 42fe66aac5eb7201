#pragma once
// How deep a program may nest before the interpreter or the check refuses it. Both descend
// recursively into brackets (and the check into blocks too), so without a bound a pathological
// program would overflow the C++ stack. The bounds are far beyond anything written by hand; the
// interpreter's depth is sized to fit the main thread's default stack, also in sanitizer builds.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qor {

// Open brackets of an expression (parentheses and argument lists), and in the check open blocks.
inline constexpr std::int32_t kMaxNestingDepth = 1000;
// User-method calls that have not reached their "ende" yet.
inline constexpr std::int32_t kMaxPendingCalls = 100000;

// The longest text a value may hold. Joining texts is the one way a program grows a value without end
// ("s := s + s" in an endless loop); without a bound it would take all memory and the system would end
// the whole program, the editor with its unsaved text included.
inline constexpr std::size_t kMaxTextLength = 64u * 1024 * 1024;

inline constexpr std::string_view kZuTiefeSchachtelung = "Zu tiefe Schachtelung";
// Also when an allocation fails in a statement.
inline constexpr std::string_view kZuWenigSpeicher = "Zu wenig Speicher";
inline constexpr std::string_view kZuVieleMethodenaufrufe = "Zu viele geschachtelte Methodenaufrufe";

// One more level for as long as it lives; TooDeep() once the bound is passed.
class TNestingLevel {
public:
    explicit TNestingLevel(std::int32_t& depth) : depth_(depth) { ++depth_; }
    TNestingLevel(const TNestingLevel&) = delete;
    TNestingLevel& operator=(const TNestingLevel&) = delete;
    ~TNestingLevel() { --depth_; }

    bool TooDeep() const { return depth_ > kMaxNestingDepth; }

private:
    std::int32_t& depth_;
};

} // namespace qor
