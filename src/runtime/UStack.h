#pragma once
// The interpreter's single stack: operands, results, arguments and the control-flow records.
// Slots keep their value objects after a pop, so pushes and pops allocate nothing once a slot has
// been used; the slot array grows in blocks of 1000.

#include "runtime/UDaten.h"

#include <memory>
#include <vector>

namespace qor {

class TStack {
public:
    static constexpr std::int32_t kBlock = 1000;

    TStack() { slots_.resize(kBlock); }
    TStack(const TStack&) = delete;
    TStack& operator=(const TStack&) = delete;

    std::int32_t Top() const { return top_; }
    std::int32_t Capacity() const { return static_cast<std::int32_t>(slots_.size()); }

    void PushBoolean(bool b) { NextSlot().SetBoolean(b); }
    void PushInteger(std::int32_t n) { NextSlot().SetInteger(n); }
    void PushReal(double x) {
        // Checked before the slot is taken, so a fault leaves the stack as it was.
        if (!std::isfinite(x)) CheckedReal(x);
        NextSlot().SetReal(x);
    }
    void PushString(std::string_view s) { NextSlot().SetString(s); }
    void PushString(std::string&& s) { NextSlot().SetString(std::move(s)); }
    void PushString(const char* s) { NextSlot().SetString(std::string_view(s)); }
    void PushControl(TAblaufsteuerung code) { NextSlot().SetControl(code); }
    // Copies the value's data; the caller keeps its own value.
    void PushCopy(const TVariant& value) { NextSlot().CopyFrom(value); }

    // A control-flow record: the Integers beneath the code are pushed first.
    [[gnu::always_inline]] void PushRecord(TAblaufsteuerung code, std::int32_t position) {
        if (top_ + 2 > Capacity()) Grow();
        SlotAt(top_).SetInteger(position);
        SlotAt(top_ + 1).SetControl(code);
        top_ += 2;
    }
    void PushCountedLoop(std::int32_t bodyPosition, std::int32_t passes) {
        PushInteger(bodyPosition);
        PushInteger(passes);
        PushControl(TAblaufsteuerung::LoopCounted);
    }

    // Every pop removes the top value whatever its kind; a failed read gives its default, and
    // a pop of the empty stack gives the default and leaves the stack empty.
    bool PopBoolean() { return top_ > 0 ? PopSlot().AsBoolean() : false; }
    char PopChar() { return top_ > 0 ? PopSlot().AsChar() : '\0'; }
    std::int32_t PopInteger() { return top_ > 0 ? PopSlot().AsInteger() : 0; }
    double PopReal() { return top_ > 0 ? PopSlot().AsReal() : 0.0; }
    // Moves the text out of the slot, the empty text for any other kind.
    std::string PopString() { return top_ > 0 ? PopSlot().TakeString() : std::string(); }
    TObjekt* PopObject() { return top_ > 0 ? PopSlot().AsObject() : nullptr; }
    TAblaufsteuerung PopControl() { return top_ > 0 ? PopSlot().AsControl() : TAblaufsteuerung::NoControl; }
    // Removes the top value without reading it; its slot keeps the value object.
    void Drop() {
        if (top_ > 0) --top_;
    }
    // Removes the top count values, which the caller knows are there.
    void DropKnown(std::int32_t count) { top_ -= count; }
    // Hands the top value object itself to the caller; the slot is empty afterwards.
    std::unique_ptr<TVariant> PopVariant() {
        if (top_ <= 0) return nullptr;
        return std::move(slots_[static_cast<std::size_t>(--top_)]);
    }
    // The same, with replacement taking the top value's slot (no allocation for the next push).
    std::unique_ptr<TVariant> PopVariant(std::unique_ptr<TVariant> replacement) {
        if (top_ <= 0) return nullptr;
        auto& slot = slots_[static_cast<std::size_t>(--top_)];
        slot.swap(replacement);
        return replacement;
    }
    // The top value, still owned by the stack; the next push into its slot overwrites it.
    TVariant* Peek() const { return top_ > 0 ? slots_[static_cast<std::size_t>(top_ - 1)].get() : nullptr; }
    ValueKind TopKind() const { return top_ > 0 ? Peek()->Kind() : ValueKind::NoValue; }
    // The value depth places below the top (0 is the top), or none when the stack is not that deep.
    TVariant* PeekBelow(std::int32_t depth) const {
        return depth >= 0 && depth < top_ ? slots_[static_cast<std::size_t>(top_ - 1 - depth)].get()
                                          : nullptr;
    }

private:
    TVariant& NextSlot() {
        if (top_ == Capacity()) Grow();
        return SlotAt(top_++);
    }
    TVariant& PopSlot() { return *slots_[static_cast<std::size_t>(--top_)]; }
    [[gnu::always_inline]] TVariant& SlotAt(std::int32_t index) {
        auto& slot = slots_[static_cast<std::size_t>(index)];
        if (!slot) slot = std::make_unique<TVariant>();
        return *slot;
    }
    [[gnu::noinline]] void Grow() { slots_.resize(slots_.size() + kBlock); }

    std::vector<std::unique_ptr<TVariant>> slots_;
    std::int32_t top_ = 0;
};

} // namespace qor
