#pragma once
// Variable spaces: every name a program can use, in one list in declaration order, with scopes
// marked by the list index at which they begin. A new space starts with the built-in colours,
// integer constants and functions.

#include "runtime/UDaten.h"
#include "runtime/UObjekt.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class TVariable {
public:
    // Owns value; unless notOwner, also the object or method it refers to now. The folded name is
    // the variable space's own, which outlives the variable.
    TVariable(const std::string& folded, std::unique_ptr<TVariant> value, bool predefined, bool notOwner);
    // Refers to a value that another holder owns (a variable parameter).
    TVariable(const std::string& folded, TVariant& sharedValue, bool notOwner);
    TVariable(TVariable&&) noexcept;
    TVariable& operator=(TVariable&&) noexcept;
    // Inline: every return from a method destroys its parameters, which mostly own nothing else.
    ~TVariable() {
        if (ownedObject_ || ownedMethode_) ReleaseOwned();
    }

    // The value object, when the variable owns it and nothing it refers to; the variable is left
    // without a value and may only be destroyed.
    std::unique_ptr<TVariant> TakePlainValue() {
        if (ownedObject_ || ownedMethode_) return nullptr;
        return std::move(ownedValue_);
    }

    // Folded to lower case (A-Z only) at declaration.
    const std::string& Name() const { return *name_; }
    TVariant& Value() const { return *value_; }
    bool Predefined() const { return predefined_; }
    bool NotOwner() const { return notOwner_; }
    bool SharedValue() const { return !ownedValue_; }

private:
    void Release();
    // The owned object or method, while the value still exists (the value no longer refers to it).
    void ReleaseOwned();

    const std::string* name_;
    TVariant* value_;
    std::unique_ptr<TVariant> ownedValue_;
    std::unique_ptr<TObjekt> ownedObject_;
    std::unique_ptr<TMethode> ownedMethode_;
    bool predefined_;
    bool notOwner_;
};

// Makes a colour constant: an object of the colour class with the given name, no owner, its
// setters made, set to the components. The classes layer provides it (the colour class sits above
// this layer).
using TColourMaker = std::unique_ptr<TObjekt> (*)(std::string_view name, std::int32_t red, std::int32_t green,
                                                  std::int32_t blue);

class TVarSpace {
public:
    static constexpr std::int32_t kFrameBlock = 100;

    // Declares the built-ins, predefined and owned, in their fixed order.
    explicit TVarSpace(TColourMaker makeColour);
    TVarSpace(const TVarSpace&) = delete;
    TVarSpace& operator=(const TVarSpace&) = delete;
    // Closes all scopes, then destroys the remaining variables, the latest first.
    ~TVarSpace();

    // Appends a variable with the folded name; no check for duplicates (callers look up first).
    void Declare(std::string_view name, std::unique_ptr<TVariant> value, bool predefined, bool notOwner);
    void DeclareObject(std::string_view name, std::unique_ptr<TObjekt> objekt, bool predefined = false);
    void DeclareMethode(std::string_view name, std::unique_ptr<TMethode> methode, bool predefined = false);
    // A variable parameter: the caller's own value object, not owned, Predefined clear. A value
    // parameter, which owns its value, is declared with Declare.
    void DeclareShared(std::string_view name, TVariant& value, bool notOwner);
    // A name's entry in the index, for a name declared again and again (a parameter on every call):
    // declaring through it is declaring by the name, without finding the name in the index first.
    using TNameHandle = void*;
    TNameHandle HandleOf(std::string_view name) { return &NameEntry(name); }
    void Declare(TNameHandle handle, std::string_view name, std::unique_ptr<TVariant> value);
    void DeclareShared(TNameHandle handle, std::string_view name, TVariant& value);
    // A call's scope in one piece: OpenScope, then one variable per handle in order, sharing
    // shared[i] where that is set (a variable parameter) and otherwise owning a fresh value object
    // (NewValue), given back in owned[i] for the caller to set. On a failed allocation the scope
    // is closed again and the failure passed on.
    void OpenCallScope(const TNameHandle* handles, TVariant* const* shared, TVariant** owned,
                       std::size_t count);

    // The visible variable of that name, or none. Inside a scope its own names first (first
    // declared wins), then everything below, nearest first; while ParameterBinding is set the
    // innermost scope is left out.
    TVariant* Lookup(std::string_view name) const;
    // A lookup its caller keeps: the variable Lookup found, when it was the latest of its name; one
    // of the innermost scope by its place in that scope, so that it stands for the same parameter
    // in every call of a recursion.
    struct TRememberedLookup {
        const void* Entry = nullptr; // the name's index entry; none: nothing remembered
        std::int32_t Index = -1;     // in the list, or from the innermost scope's start
        bool InInnermost = false;
    };
    TVariant* LookupAndRemember(std::string_view name, TRememberedLookup& memo) const;
    // What Lookup gives now, when the remembered lookup can tell: the variable is still the latest
    // of its name, and either below the innermost scope or the only one of its name in it, which
    // ParameterBinding does not hide. Otherwise none, and the caller looks up again.
    [[gnu::always_inline]] TVariant* Remembered(const TRememberedLookup& memo) const {
        const auto* entry = static_cast<const TNameEntry*>(memo.Entry);
        if (!entry) return nullptr;
        const std::int32_t latest = entry->Latest;
        if (memo.InInnermost) {
            // Without an open scope innermostStart_ lies beyond every index, so this never holds.
            if (latest != innermostStart_ + memo.Index || entry->Previous >= innermostStart_ ||
                ParameterBinding)
                return nullptr;
        } else if (latest != memo.Index || latest >= innermostStart_) {
            return nullptr;
        }
        return &variables_[static_cast<std::size_t>(latest)].Value();
    }
    const TVariable* FindVariable(std::string_view name) const;

    // A value object in the state of TVariant::CreateEmpty; one of a closed scope's variables when
    // there is one, so that calls with value parameters need not allocate.
    std::unique_ptr<TVariant> NewValue();

    void OpenScope();
    // Destroys the innermost scope's variables, the latest first; nothing at the global level.
    void CloseScope();

    bool ParameterBinding = false;

    // Lookup finds names far below the top through an index of the names; switched off, it walks
    // the list alone, the plain way that the index must agree with.
    void SetNameIndex(bool on) { nameIndex_ = on; }
    bool NameIndex() const { return nameIndex_; }
    // Changes with every declaration, every removed variable and every scope opened or closed: while
    // it and ParameterBinding stay, every Lookup gives what it gave before.
    std::uint64_t Generation() const { return generation_; }

    std::int32_t FrameCount() const { return static_cast<std::int32_t>(frameStarts_.size()); }
    // Index in the list at which the (i+1)-th open scope begins.
    std::int32_t FrameStart(std::int32_t i) const { return frameStarts_[static_cast<std::size_t>(i)]; }
    std::int32_t VariableCount() const { return static_cast<std::int32_t>(variables_.size()); }
    const TVariable& Variable(std::int32_t i) const { return variables_[static_cast<std::size_t>(i)]; }

private:
    // The list indices of the variables of one folded name, ascending.
    using TIndices = std::vector<std::int32_t>;
    struct TNameEntry {
        std::string Folded;
        std::size_t Hash;
        TIndices Indices;
        // The last two of Indices (-1 where there are fewer), for Remembered.
        std::int32_t Latest = -1;
        std::int32_t Previous = -1;
    };
    static std::size_t HashFolded(std::string_view name) noexcept;
    // The entry of that name (as written or folded), or none.
    TNameEntry* FindName(std::string_view name, std::size_t hash) const;
    TNameEntry& NameEntry(std::string_view name);
    static void PlaceName(std::vector<TNameEntry*>& table, TNameEntry* entry);

    void DeclareBuiltins(TColourMaker makeColour);
    template <typename... Args> void Append(std::string_view name, Args&&... args);
    template <typename... Args> void AppendTo(TNameEntry& entry, Args&&... args);
    void RemoveLast();
    void PushScope();
    const TVariable* FindBelow(std::int32_t limit, std::string_view name) const;
    std::int32_t InnermostStart() const { return frameStarts_.back(); }
    // frameStarts_.back(), or kNoScope at the global level.
    static constexpr std::int32_t kNoScope = 1 << 30;
    std::int32_t innermostStart_ = kNoScope;
    void RemoveFrom(std::size_t start);
    static constexpr std::size_t kMaxSpareValues = 256;
    // Below the limit this many variables are compared one by one before the index is asked: the
    // names in use are mostly the latest ones, and a comparison costs less than a hash.
    static constexpr std::int32_t kNearby = 8;

    std::vector<TVariable> variables_;
    // For every variable, the indices of its name (nodes of the map stay where they are).
    std::vector<TNameEntry*> indicesOf_;
    // Open addressing over a power-of-two table of entries that never move (they are owned by names_).
    std::vector<std::unique_ptr<TNameEntry>> names_;
    std::vector<TNameEntry*> nameTable_;
    bool nameIndex_ = true;
    std::uint64_t generation_ = 0;
    std::vector<std::int32_t> frameStarts_;              // one mark per open scope above the global level
    std::vector<std::unique_ptr<TVariant>> spareValues_; // values of closed scopes, reset
};

// The degree factor of the trigonometric built-ins, used both ways (not exactly pi / 180).
inline constexpr double kGradFaktor = 0.017453292;

// The process-wide pseudo-random generator of "zufall". Its seed is 0 at start.
std::uint32_t RandomSeed();
void SetRandomSeed(std::uint32_t seed);
// Seeds from the time of day (the help panel does this when it opens).
void RandomizeFromClock();
// Von + r, r uniform in 0 … Bis - Von, when Von < Bis; otherwise 1. A range size beyond the 32-bit
// range throws TNumericFault(IntegerOverflow).
std::int32_t Zufall(std::int32_t von, std::int32_t bis);

} // namespace qor
