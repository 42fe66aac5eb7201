/*
 * Keeps the variables of a running program in one list, with the built-in colours, constants and
 * functions at the bottom and the scopes stacked above them. Each scope is just the list index at
 * which it starts, so closing one cuts the list back to that index. Beside the list runs a hash
 * table of folded names, whose entries hold the ascending indices of the variables so called;
 * AppendTo, OpenCallScope and RemoveLast keep both in step. Lookup searches the innermost scope
 * first, then everything below it from the latest down. Values lie outside the list, so pointers
 * to them survive its growth.
 */
#include "runtime/UVariablen.h"

#include "base/UCp1252.h"
#include "base/UNumericFault.h"
#include "base/URounding.h"
#include "runtime/UNameFolding.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>

namespace qor {

// ---------------------------------------------------------------------------------------------
// Variables

TVariable::TVariable(const std::string& folded, std::unique_ptr<TVariant> value, bool predefined,
                     bool notOwner)
    : name_(&folded), value_(value.get()), ownedValue_(std::move(value)), predefined_(predefined),
      notOwner_(notOwner) {
    // A value merely points at its object or method. Unless notOwner_ is set, the variable takes
    // over deleting it.
    if (notOwner_) return;
    if (value_->Kind() == ValueKind::Objekt) ownedObject_.reset(value_->AsObject());
    if (value_->Kind() == ValueKind::Methode) ownedMethode_.reset(value_->AsMethode());
}

TVariable::TVariable(const std::string& folded, TVariant& sharedValue, bool notOwner)
    : name_(&folded), value_(&sharedValue), predefined_(false), notOwner_(notOwner) {
    // There is no ownedValue_ here, so the shared value must outlive the variable. The variable
    // may nevertheless own the object or method inside it.
    if (notOwner_) return;
    if (value_->Kind() == ValueKind::Objekt) ownedObject_.reset(value_->AsObject());
    if (value_->Kind() == ValueKind::Methode) ownedMethode_.reset(value_->AsMethode());
}

// The moved-from variable keeps its raw value_ but no owning pointers, so its end releases
// nothing. Being noexcept, the move is also what the vector uses when it grows.
TVariable::TVariable(TVariable&&) noexcept = default;

TVariable& TVariable::operator=(TVariable&& other) noexcept {
    if (this == &other) return *this;
    // The old contents must go while value_ still points at the old value, since ReleaseOwned
    // clears the reference through it.
    Release();
    name_ = other.name_;
    value_ = other.value_;
    ownedValue_ = std::move(other.ownedValue_);
    ownedObject_ = std::move(other.ownedObject_);
    ownedMethode_ = std::move(other.ownedMethode_);
    predefined_ = other.predefined_;
    notOwner_ = other.notOwner_;
    return *this;
}

// The owned object or method first (and the value no longer refers to it), then the value.
void TVariable::Release() {
    if (ownedObject_ || ownedMethode_) ReleaseOwned();
    ownedValue_.reset();
}

void TVariable::ReleaseOwned() {
    if (ownedObject_) {
        // The value may have been pointed at another object meanwhile, and that reference must
        // stay. Clearing matters most for a shared value, which lives on after this variable.
        if (value_->Kind() == ValueKind::Objekt && value_->AsObject() == ownedObject_.get())
            value_->SetObject(nullptr);
        ownedObject_.reset();
    }
    if (ownedMethode_) {
        if (value_->Kind() == ValueKind::Methode && value_->AsMethode() == ownedMethode_.get())
            value_->SetMethode(nullptr);
        ownedMethode_.reset();
    }
}

// ---------------------------------------------------------------------------------------------
// Built-ins

namespace {

struct TColourConstant {
    std::string_view name;
    std::int32_t red, green, blue;
};

// The array size must match the number of rows: a larger size would add rows with an empty name.
// Spelling twins such as weiß and weiss become two separate colour objects.
constexpr std::array<TColourConstant, 13> kColours = {{
    {"schwarz", 0, 0, 0},
    {"weiß"_cp, 255, 255, 255},
    {"weiss", 255, 255, 255},
    {"blau", 0, 0, 255},
    {"rot", 255, 0, 0},
    {"grün"_cp, 0, 128, 0},
    {"gruen", 0, 128, 0},
    {"gelb", 255, 255, 0},
    {"grau", 128, 128, 128},
    {"hellgrau", 192, 192, 192},
    {"hellblau", 166, 202, 240},
    {"hellgrün"_cp, 0, 255, 0},
    {"braun", 128, 128, 0},
}};

struct TIntegerConstant {
    std::string_view name;
    std::int32_t value;
};

// Numbers repeat between groups, as with gestrichelt, durchsichtig and linksbündig, which are all
// 1, so a value cannot be traced back to one name.
constexpr std::array<TIntegerConstant, 14> kIntegerConstants = {{
    {"gestrichelt", 1},
    {"durchgezogen", 0},
    {"gepunktelt", 2},
    {"gestrichpunktelt", 3},
    {"unsichtbar", 5},
    {"ausgemalt", 0},
    {"schraffiert", 5},
    {"kariert", 6},
    {"durchsichtig", 1},
    {"zentriert", 0},
    {"linksbündig"_cp, 1},
    {"rechtsbündig"_cp, 2},
    {"obenbündig"_cp, 1},
    {"untenbündig"_cp, 2},
}};

// Angles reach the trigonometric functions in degrees and are scaled to radians; Arctan divides by
// the same factor to return degrees.
double Sin(double x) {
    return std::sin(x * kGradFaktor);
}

double Cos(double x) {
    return std::cos(x * kGradFaktor);
}

double Tan(double x) {
    const double a = x * kGradFaktor;
    // A cosine of zero makes the quotient non-finite. On the stack path PushReal hands that to
    // CheckedReal, while callers of the plain function receive it as it is.
    return std::sin(a) / std::cos(a);
}

double Arctan(double x) {
    return std::atan(x) / kGradFaktor;
}

double Abs(double x) {
    return std::fabs(x);
}

// Wraps a number function for the stack. The table also stores the same F as realFunction, so both
// ways of calling share one computation.
template <double (*F)(double)> void FnReal(TVarSpace&, TStack& stack) {
    stack.PushReal(F(stack.PopReal()));
}

void FnSqrt(TVarSpace&, TStack& stack) {
    const double x = stack.PopReal();
    // The argument is already popped when the fault is thrown, so the stack is one value shorter
    // afterwards.
    if (x < 0.0) throw TNumericFault(TFaultKind::InvalidFloat);
    stack.PushReal(std::sqrt(x));
}

void FnRound(TVarSpace&, TStack& stack) {
    stack.PushInteger(RoundToInt32(stack.PopReal()));
}

void FnTrunc(TVarSpace&, TStack& stack) {
    stack.PushInteger(TruncToInt32(stack.PopReal()));
}

void FnZufall(TVarSpace&, TStack& stack) {
    // Arguments were pushed in parameter order, so the last one, Bis, comes off first.
    const std::int32_t bis = stack.PopInteger();
    const std::int32_t von = stack.PopInteger();
    stack.PushInteger(Zufall(von, bis));
}

struct TBuiltinParameter {
    std::string_view name;
    ValueKind kind;
};

struct TBuiltinFunction {
    std::string_view name;
    TFunction function;
    ValueKind result;
    // Only the first parameterCount entries count; a function with one parameter leaves the second
    // entry empty.
    std::array<TBuiltinParameter, 2> parameters;
    int parameterCount;
    double (*realFunction)(double) = nullptr;
};

constexpr TBuiltinParameter kWinkel{"Winkel in Grad", ValueKind::Real};
constexpr TBuiltinParameter kWert{"Wert", ValueKind::Real};
constexpr TBuiltinParameter kZuRunden{"Zu rundende Zahl", ValueKind::Real};

constexpr std::array<TBuiltinFunction, 9> kFunctions = {{
    {"sin", &FnReal<&Sin>, ValueKind::Real, {kWinkel}, 1, &Sin},
    {"cos", &FnReal<&Cos>, ValueKind::Real, {kWinkel}, 1, &Cos},
    {"tan", &FnReal<&Tan>, ValueKind::Real, {kWinkel}, 1, &Tan},
    {"arctan", &FnReal<&Arctan>, ValueKind::Real, {kWert}, 1, &Arctan},
    {"abs", &FnReal<&Abs>, ValueKind::Real, {kWert}, 1, &Abs},
    {"sqrt", &FnSqrt, ValueKind::Real, {kWert}, 1},
    {"round", &FnRound, ValueKind::Integer, {kZuRunden}, 1},
    {"trunc", &FnTrunc, ValueKind::Integer, {kZuRunden}, 1},
    {"zufall",
     &FnZufall,
     ValueKind::Integer,
     {{{"Von", ValueKind::Integer}, {"Bis", ValueKind::Integer}}},
     2},
}};

std::atomic<std::uint32_t> gRandomSeed{0};

} // namespace

std::uint32_t RandomSeed() {
    return gRandomSeed.load(std::memory_order_relaxed);
}

void SetRandomSeed(std::uint32_t seed) {
    gRandomSeed.store(seed, std::memory_order_relaxed);
}

void RandomizeFromClock() {
    // The cast keeps the low 32 bits of the millisecond count, so the seed repeats after about
    // 49.7 days.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    SetRandomSeed(
        static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

std::int32_t Zufall(std::int32_t von, std::int32_t bis) {
    if (von >= bis) return 1;
    // The range size is computed before the generator moves, so a fault leaves the seed alone.
    const auto range = static_cast<std::uint32_t>(CheckedAdd(CheckedSub(bis, von), 1));
    // The unsigned product wraps modulo 2 to the 32nd, which the generator relies on. The seed is
    // then scaled as a fraction of that modulus: with a new seed of 2147483648, Zufall(1, 6) has
    // range 6, r is 3 and the result is 4.
    const std::uint32_t seed = RandomSeed() * 134775813u + 1u;
    SetRandomSeed(seed);
    const auto r = static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * range) >> 32);
    // Since r is below range, the sum never passes bis. Adding in 64 bits keeps a negative von
    // from being turned into an unsigned number.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(von) + r);
}

// ---------------------------------------------------------------------------------------------
// The space

TVarSpace::TVarSpace(TColourMaker makeColour) {
    frameStarts_.reserve(kFrameBlock);
    // CloseScope counts on this room to store spare values without allocating.
    spareValues_.reserve(kMaxSpareValues);
    variables_.reserve(kColours.size() + kIntegerConstants.size() + kFunctions.size() + 64);
    DeclareBuiltins(makeColour);
}

void TVarSpace::DeclareBuiltins(TColourMaker makeColour) {
    // Built-ins are declared before anything else and so get the lowest indices. A later variable
    // of the same name hides them, because lookup reaches them last.
    for (const auto& c : kColours)
        DeclareObject(c.name, makeColour(c.name, c.red, c.green, c.blue), true);
    for (const auto& c : kIntegerConstants)
        Declare(c.name, TVariant::CreateInteger(c.value), true, false);
    for (const auto& f : kFunctions) {
        auto methode = TMethode::CreateFunction(f.result, 0, f.function, this);
        methode->RealFunction = f.realFunction;
        for (int i = 0; i < f.parameterCount; ++i)
            methode->AddParameter(f.parameters[i].name, f.parameters[i].kind, 0);
        DeclareMethode(f.name, std::move(methode), true);
    }
}

TVarSpace::~TVarSpace() {
    // The variables are taken off newest first, an order the vector's own destructor does not
    // promise. It matters where a later variable shares the value of an earlier one and has to
    // release through it.
    frameStarts_.clear();
    innermostStart_ = kNoScope;
    RemoveFrom(0);
}

std::size_t TVarSpace::HashFolded(std::string_view name) noexcept {
    std::size_t hash = 14695981039346656037ull;
    // Characters are folded before they are mixed in, so spellings that MatchesFolded treats as
    // equal get the same hash; otherwise FindName would miss them.
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(FoldChar(c))) * 1099511628211ull;
    // Brings high bits down into the low ones, which are the ones the table mask uses.
    return hash ^ (hash >> 29);
}

TVarSpace::TNameEntry* TVarSpace::FindName(std::string_view name, std::size_t hash) const {
    if (nameTable_.empty()) return nullptr;
    // The table size is 64 or a doubling of it, so the mask does the work of a remainder. Probing
    // ends because at least half the slots are empty.
    const std::size_t mask = nameTable_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        TNameEntry* entry = nameTable_[i];
        if (!entry) return nullptr;
        if (entry->Hash == hash && MatchesFolded(entry->Folded, name)) return entry;
    }
}

TVarSpace::TNameEntry& TVarSpace::NameEntry(std::string_view name) {
    const std::size_t hash = HashFolded(name);
    if (TNameEntry* found = FindName(name, hash)) return *found;
    // At most half full, so that a search ends soon at an empty slot.
    if ((names_.size() + 1) * 2 > nameTable_.size()) {
        // The 33rd name turns a table of 64 into one of 128, as 33 * 2 exceeds 64. The new table
        // is filled aside and swapped in, so a failed allocation leaves the old one usable.
        std::vector<TNameEntry*> table(std::max<std::size_t>(64, nameTable_.size() * 2), nullptr);
        for (const auto& entry : names_)
            PlaceName(table, entry.get());
        nameTable_.swap(table);
    }
    // The entry is stored in names_ first, as that can fail and placing it cannot. Entries keep
    // their address, which variables, handles and indicesOf_ rely on.
    names_.push_back(std::make_unique<TNameEntry>(TNameEntry{FoldName(name), hash, {}}));
    PlaceName(nameTable_, names_.back().get());
    return *names_.back();
}

void TVarSpace::PlaceName(std::vector<TNameEntry*>& table, TNameEntry* entry) {
    const std::size_t mask = table.size() - 1;
    // Neither duplicates nor a full table are checked for; NameEntry has ruled out both.
    std::size_t i = entry->Hash & mask;
    while (table[i])
        i = (i + 1) & mask;
    table[i] = entry;
}

// The variable and its index entry go in together or not at all.
template <typename... Args> void TVarSpace::Append(std::string_view name, Args&&... args) {
    // A new name entry stays even if the append fails; its empty index list then reads as no
    // variable.
    AppendTo(NameEntry(name), std::forward<Args>(args)...);
}

template <typename... Args> void TVarSpace::AppendTo(TNameEntry& entry, Args&&... args) {
    TIndices& indices = entry.Indices;
    ++generation_;
    const auto index = static_cast<std::int32_t>(variables_.size());
    indices.push_back(index);
    try {
        indicesOf_.push_back(&entry);
        try {
            variables_.emplace_back(entry.Folded, std::forward<Args>(args)...);
        } catch (...) {
            indicesOf_.pop_back();
            throw;
        }
    } catch (...) {
        indices.pop_back();
        throw;
    }
    // Latest and Previous repeat the last two indices and change only once nothing can fail. A
    // name at 3 and 40 that is declared again at 90 gets Latest 90 and Previous 40.
    entry.Previous = entry.Latest;
    entry.Latest = index;
}

void TVarSpace::RemoveLast() {
    ++generation_;
    // The list must not be empty. Taking 90 off the indices 3, 40, 90 makes Latest 40 and fetches
    // 3 as the new Previous; -1 stands for none.
    TNameEntry& entry = *indicesOf_.back();
    TIndices& indices = entry.Indices;
    indices.pop_back();
    const std::size_t count = indices.size();
    entry.Latest = entry.Previous;
    entry.Previous = count >= 2 ? indices[count - 2] : -1;
    indicesOf_.pop_back();
    variables_.pop_back();
}

void TVarSpace::Declare(std::string_view name, std::unique_ptr<TVariant> value, bool predefined,
                        bool notOwner) {
    Append(name, std::move(value), predefined, notOwner);
}

void TVarSpace::DeclareObject(std::string_view name, std::unique_ptr<TObjekt> objekt, bool predefined) {
    // Ownership passes through the raw pointer: the false for notOwner makes the TVariable
    // constructor take it up again.
    Declare(name, TVariant::CreateObject(objekt.release()), predefined, false);
}

void TVarSpace::DeclareMethode(std::string_view name, std::unique_ptr<TMethode> methode, bool predefined) {
    Declare(name, TVariant::CreateMethode(methode.release()), predefined, false);
}

void TVarSpace::DeclareShared(std::string_view name, TVariant& value, bool notOwner) {
    Append(name, value, notOwner);
}

void TVarSpace::Declare(TNameHandle handle, std::string_view, std::unique_ptr<TVariant> value) {
    // The handle spares the hash search, and the name passed along is not used. The cast is
    // unchecked, so the handle must be a name entry of this space.
    AppendTo(*static_cast<TNameEntry*>(handle), std::move(value), false, false);
}

void TVarSpace::DeclareShared(TNameHandle handle, std::string_view, TVariant& value) {
    AppendTo(*static_cast<TNameEntry*>(handle), value, true);
}

const TVariable* TVarSpace::FindVariable(std::string_view name) const {
    // Pointers instead of indices: the loops are the hottest of every name statement.
    const TVariable* const first = variables_.data();
    const TVariable* const end = first + variables_.size();
    const TVariable* limit = end;
    if (!frameStarts_.empty()) {
        // While ParameterBinding is set the innermost scope is skipped, so names resolve as they
        // did before it was opened. Otherwise that scope is searched forwards, and its earliest
        // match wins, unlike below it, where the latest does.
        limit = first + InnermostStart();
        if (!ParameterBinding)
            for (const TVariable* v = limit; v != end; ++v)
                if (MatchesFolded(v->Name(), name)) return v;
    }
    return FindBelow(static_cast<std::int32_t>(limit - first), name);
}

// The latest variable of that name below the list index limit.
const TVariable* TVarSpace::FindBelow(std::int32_t limit, std::string_view name) const {
    const TVariable* const first = variables_.data();
    // The kNearby variables under the limit are compared directly, before any hashing. Without
    // nameIndex_ the loop runs down to the first variable.
    const TVariable* const nearby = nameIndex_ && limit > kNearby ? first + (limit - kNearby) : first;
    for (const TVariable* v = first + limit; v != nearby;)
        if (MatchesFolded((--v)->Name(), name)) return v;
    if (nearby == first) return nullptr;
    // Everything from nearby on was compared; the index gives the latest one below it.
    const TNameEntry* found = FindName(name, HashFolded(name));
    if (!found) return nullptr;
    const TIndices& indices = found->Indices;
    // Indices ascend because variables are only added and removed at the end. With 3, 40, 90 and a
    // bound of 80 the search stops at 90, and the one before it, 40, is the answer.
    const auto below = std::lower_bound(indices.begin(), indices.end(), limit - kNearby);
    return below == indices.begin() ? nullptr : first + *(below - 1);
}

TVariant* TVarSpace::Lookup(std::string_view name) const {
    const TVariable* variable = FindVariable(name);
    return variable ? &variable->Value() : nullptr;
}

TVariant* TVarSpace::LookupAndRemember(std::string_view name, TRememberedLookup& memo) const {
    const TVariable* variable = FindVariable(name);
    memo.Entry = nullptr;
    if (!variable) return nullptr;
    const auto index = static_cast<std::int32_t>(variable - variables_.data());
    const TNameEntry* entry = FindName(name, HashFolded(name));
    // Only the newest variable of the name is remembered. If a newer one exists that this lookup
    // passed over, the memo stays empty.
    if (entry && !entry->Indices.empty() && entry->Indices.back() == index) {
        memo.Entry = entry;
        memo.InInnermost = !frameStarts_.empty() && index >= InnermostStart();
        // In the innermost scope the place is kept relative to the scope start, so index 52 with a
        // start at 50 becomes 2 and also fits another call whose scope starts elsewhere.
        memo.Index = memo.InInnermost ? index - InnermostStart() : index;
    }
    return &variable->Value();
}

[[gnu::always_inline]] inline void TVarSpace::PushScope() {
    // Room is made before anything changes, so a failed allocation leaves frameStarts_ and
    // innermostStart_ in agreement.
    if (frameStarts_.size() == frameStarts_.capacity())
        frameStarts_.reserve(frameStarts_.capacity() + kFrameBlock);
    frameStarts_.push_back(static_cast<std::int32_t>(variables_.size()));
    innermostStart_ = frameStarts_.back();
    ++generation_;
}

void TVarSpace::OpenScope() {
    PushScope();
}

std::unique_ptr<TVariant> TVarSpace::NewValue() {
    // Spares were reset when CloseScope put them away, so they are handed out as they are.
    if (spareValues_.empty()) return TVariant::CreateEmpty();
    std::unique_ptr<TVariant> value = std::move(spareValues_.back());
    spareValues_.pop_back();
    return value;
}

namespace {

// Room for count more elements, growing geometrically as push_back would.
template <typename T> void MakeRoom(std::vector<T>& list, std::size_t count) {
    if (list.capacity() - list.size() < count)
        list.reserve(std::max(list.capacity() * 2, list.size() + count));
}

} // namespace

void TVarSpace::OpenCallScope(const TNameHandle* handles, TVariant* const* shared, TVariant** owned,
                              std::size_t count) {
    PushScope();
    try {
        // With room made first, only a value object and a name's own list of indices can fail to
        // be allocated, before anything of their parameter is in place.
        MakeRoom(variables_, count);
        MakeRoom(indicesOf_, count);
        for (std::size_t i = 0; i < count; ++i) {
            auto& entry = *static_cast<TNameEntry*>(handles[i]);
            const auto index = static_cast<std::int32_t>(variables_.size());
            // A null in shared asks for a fresh value, whose address goes to owned[i] for the
            // caller to fill. Otherwise the parameter refers to the caller's value without owning
            // it, and owned[i] is not written.
            std::unique_ptr<TVariant> value = shared[i] ? nullptr : NewValue();
            entry.Indices.push_back(index);
            indicesOf_.push_back(&entry);
            if (value) {
                owned[i] = value.get();
                variables_.emplace_back(entry.Folded, std::move(value), false, false);
            } else {
                variables_.emplace_back(entry.Folded, *shared[i], true);
            }
            entry.Previous = entry.Latest;
            entry.Latest = index;
        }
    } catch (...) {
        // Each parameter is either fully in place or absent at this point, so the ordinary close
        // can take back those already bound.
        CloseScope();
        throw;
    }
    ++generation_;
}

void TVarSpace::CloseScope() {
    if (frameStarts_.empty()) return;
    // The start is read before the scope is popped, because innermostStart_ then moves on to the
    // enclosing scope.
    const auto start = static_cast<std::size_t>(innermostStart_);
    frameStarts_.pop_back();
    innermostStart_ = frameStarts_.empty() ? kNoScope : frameStarts_.back();
    ++generation_;
    while (variables_.size() > start) {
        // spareValues_ has room for kMaxSpareValues from the start: the push allocates nothing.
        if (spareValues_.size() < kMaxSpareValues) {
            // A value taken here is kept for NewValue, so repeated calls need fewer allocations;
            // RemoveLast then destroys the variable without it.
            if (std::unique_ptr<TVariant> value = variables_.back().TakePlainValue()) {
                value->Reset();
                spareValues_.push_back(std::move(value));
            }
        }
        RemoveLast();
    }
}

void TVarSpace::RemoveFrom(std::size_t start) {
    // Going through RemoveLast keeps the name entries in step. Unlike CloseScope this saves no
    // spare values and leaves the scope starts to the caller.
    while (variables_.size() > start)
        RemoveLast();
}

} // namespace qor
