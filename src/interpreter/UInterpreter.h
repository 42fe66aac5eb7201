#pragma once
// The interpreter runs a program straight from the scanner: no syntax tree, no token list. (The usual
// statements also have a decoded form, remembered by their position, that runs without reading their
// tokens and gives way to this plain path on anything unusual; see UFastStatement.h.) Every
// routine pulls tokens, gives the last one back (or hands it up) when it belongs to the caller, and
// computes on the run's TStack. Loops, conditions and user-method calls jump by scanner positions with
// control records on the stack, so neither the program's loops nor its calls deepen the C++ stack. Only the
// brackets of an expression recurse; their depth is bounded, and so is the number of pending calls.
//
// Errors of the program are one TFehler record (the first one wins); after it every routine returns
// at once. Numeric faults arrive as TNumericFault from the value and class layers and are turned into
// that record by the statement step.
//
// Threads: main thread only. ExecuteStatement holds ObjectsLock while a statement runs; the run
// control calls it under StepLock.

#include "base/UFehler.h"
#include "base/UNesting.h"
#include "classes/UFenster.h"
#include "classes/UKlassen.h"
#include "frontend/UScanner.h"
#include "interpreter/UFastStatement.h"
#include "runtime/UStack.h"
#include "runtime/UVariablen.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qor {

enum class TStepMode : std::uint8_t {
    Timer = 0,      // the run control's timer: a breakpoint mark ends the step
    SingleStep = 1, // "Einzelschritt": a breakpoint mark is passed over
};

struct TStepResult {
    bool RanName = false; // the statement began with a name (declaration, assignment, call)
    bool Stopped = false; // the step ended at a breakpoint mark without executing a statement
};

class TInterpreter {
public:
    // Create: factory, variable space with its built-ins, stack; the default window when the
    // program needs one; the pre-scan of user methods. A pre-scan error goes to errorList at once.
    // The scanner and the error list are not owned and outlive the interpreter.
    TInterpreter(TScanner& scanner, bool needsDefaultWindow, TFehlerVerwaltung* errorList = nullptr);
    TInterpreter(const TInterpreter&) = delete;
    TInterpreter& operator=(const TInterpreter&) = delete;
    // Destroy: windows stop painting and close, then every object of the run goes.
    ~TInterpreter();

    // One statement (plus the breakpoint marks in front of it in single-step mode).
    TStepResult ExecuteStatement(TStepMode mode);
    // Up to limit statements, each as ExecuteStatement(Timer) runs it, until the end of the text or
    // an error; the number run. For a run that looks only at the end (no trace, no stops).
    std::int64_t ExecuteStatements(std::int64_t limit);

    // Records the first error at the start of the token being read; later calls are ignored.
    void RuntimeError(std::string_view message);

    // An expression; its value is left on the stack.
    void EvalExpression();
    // An expression checked or converted for a destination of that kind and class.
    void EvalTyped(ValueKind kind, std::int32_t classId);
    // A name with its "." chain. As a value (asTarget false) it is pushed and none is returned; as a
    // target the value object itself is returned for writing. When the chain ends in a call whose
    // result is wanted as a target, the result is kept in resultHolder, which must outlive its use.
    TVariant* EvalDesignator(bool asTarget, TVariant& resultHolder);
    // Reads the argument list and runs the method. True when it left its result on the stack.
    bool InvokeMethod(TMethode& methode);
    // Repaints the drawing window of every window object of the run.
    void RefreshWindows();
    // The pre-scan: declares every user method and rewinds to the start of the text.
    void ScanMethods();

    bool HasError() const { return hasError_; }
    // The first error, or none. The error list gets its own copy when the step ends.
    const TFehler* Error() const { return error_ ? &*error_ : nullptr; }

    TScanner& Scanner() { return scanner_; }
    TVarSpace& VarSpace() { return *varSpace_; }
    const TVarSpace& VarSpace() const { return *varSpace_; }
    TStack& Stack() { return *stack_; }
    TKlassenFabrik& Factory() { return *factory_; }
    const std::vector<TFenster*>& Windows() const { return windows_; }
    TFenster* DefaultWindow() const { return defaultWindow_; }
    // The object of the open "für" block; none when the block is closed or its object has ended.
    TObjekt* WithObject() const { return withLife_.expired() ? nullptr : withObject_; }

    // The fast paths: the scanner's remembered tokens, the variable space's name index, the
    // lookups remembered by the place of the name and the decoded statements. Switched off, the run takes the
    // plain way, which gives the same steps, errors and values.
    void UseFastPaths(bool on);

    std::int32_t LoopDepth() const { return loopDepth_; }

private:
    // Expression levels, weakest first; from EvalTerm up each returns the token after its operand,
    // read. The levels below EvalAndOr are inlined into it.
    TokenKind EvalAndOr();
    [[gnu::always_inline]] TokenKind EvalComparison();
    void CompareOnStack(TokenKind op);
    [[gnu::always_inline]] TokenKind EvalSum();
    void AddOnStack(TokenKind op, ValueKind leftKind, ValueKind rightKind, bool text);
    void Concatenate(bool leftIsText, bool rightIsText);
    [[gnu::always_inline]] TokenKind EvalTerm();
    void MultiplyOnStack(TokenKind op, ValueKind leftKind, ValueKind rightKind);
    [[gnu::always_inline]] TokenKind EvalSigned();
    void ApplySign(TokenKind sign);
    TokenKind EvalPrimary(TokenKind token);
    void ConvertForDestination(ValueKind kind, std::int32_t classId);

    // Designator steps. Current is the value named so far (none after a call: its result is on the
    // stack while ResultOnStack, or in Holder); Methode is set while the last element is a call.
    // FirstName is a view of the program text. Start, when set, is the position of the first name
    // whose following token has already been read and given back.
    struct TDesignator {
        std::string_view FirstName;
        TVariant& Holder;
        TVariant* Current = nullptr;
        TMethode* Methode = nullptr;
        bool ResultOnStack = false;
        std::int32_t Start = 0;
        // As a value in an expression: the token after the chain is kept in After, not given back.
        bool KeepAfter = false;
        TokenKind After = TokenKind::OSpace;
    };
    TVariant* EvalChain(TDesignator& d, bool asTarget);
    TVariant* FollowChain(TDesignator& d, bool asTarget);
    TokenKind EvalNamedValue();
    void ReadFirstNameAgain(TDesignator& d);
    bool CallRefused(const TMethode& methode) const {
        return methode.Category == TMethodCategory::UserMethod && pendingCalls_ >= kMaxPendingCalls;
    }
    bool ResolveFirstName(TDesignator& d);
    void FollowMember(TDesignator& d);
    void CallInDesignator(TMethode& methode, TDesignator& d);
    void TakeResult(TDesignator& d);
    void BindParameter(const TParameter& parameter);
    void BindVariableParameter(const TParameter& parameter);
    bool ReadArguments(TMethode& methode);

    // Statements.
    void ExecNameStatement(std::int32_t position);
    void AssignTo(TVariant& target, bool assignmentRead);
    void DeclareVariables();
    bool ReadDeclaredNames(std::vector<std::string>& names);
    void DeclareOfType(const std::vector<std::string>& names);
    void DeclareObjects(const std::vector<std::string>& names, const std::string& className);
    void ExecWiederhole();
    void ExecCountedLoop();
    void ExecHeadTestLoop();
    void ExecWiederholeEnd();
    bool RepeatCountedInPlace();
    void RepeatCounted();
    void RepeatHeadTest();
    void RepeatFootTest();
    void ExecSolange();
    void ExecSolangeEnd();
    void ExecWenn();
    void SkipFalseBranch();
    void ExecSonst();
    void ExecWennEnd();
    void ExecFuer();
    void EndFuer();
    void SkipToEnd();
    void LeaveLoop();
    bool PopCondition();

    // User methods.
    void ScanMethodDeclaration();
    void ReadParameterList(TMethode& methode);
    void ParseParameterGroup(TMethode& methode);
    void SkipMethodDeclaration();
    void ReturnFromMethod();
    void ForgetWindowsOfInnermostScope();

    // Lookup of a name of the program text (a view into the scanner's text): what the variable space
    // found there last time, while it says that nothing its lookup depends on has changed.
    struct TLookupMemo {
        const char* Name = nullptr;
        // The variable space's generation (twice, plus ParameterBinding) when Value was found: while
        // it stays, nothing changed at all. Remembered tells across changes that did not touch it.
        std::uint64_t Generation = 0;
        TVariant* Value = nullptr;
        TVarSpace::TRememberedLookup Remembered;
    };
    [[gnu::always_inline]] TVariant* LookupInText(std::string_view name) {
        if (lookupMemo_.empty()) return varSpace_->Lookup(name);
        const std::uint64_t generation = varSpace_->Generation() * 2 + (varSpace_->ParameterBinding ? 1 : 0);
        TLookupMemo& memo = lookupMemo_[reinterpret_cast<std::uintptr_t>(name.data()) % kLookupMemoSlots];
        if (memo.Name == name.data()) {
            if (memo.Generation == generation) return memo.Value;
            if (TVariant* value = varSpace_->Remembered(memo.Remembered)) {
                memo.Generation = generation;
                return memo.Value = value;
            }
        }
        return LookUpAndRemember(name, memo, generation);
    }
    TVariant* LookUpAndRemember(std::string_view name, TLookupMemo& memo, std::uint64_t generation);
    // What LookupInText gives for a decoded name, first asking what it found there last.
    [[gnu::always_inline]] TVariant* LookupFound(std::string_view name, TFastLookup& found) {
        const std::uint64_t generation = varSpace_->Generation() * 2 + (varSpace_->ParameterBinding ? 1 : 0);
        if (found.Generation == generation) return found.Value;
        found.Generation = generation;
        if (TVariant* value = varSpace_->Remembered(found.Remembered)) return found.Value = value;
        return found.Value = varSpace_->LookupAndRemember(name, found.Remembered);
    }
    static constexpr std::size_t kLookupMemoSlots = 4096;

    // Decoded statements (UFastStatements.cpp). RunFast runs the statement at position when it has
    // a decoded form and everything about it is usual, and leaves the scanner where the plain path
    // would; otherwise it changes nothing and returns false, and the plain path runs the statement.
    bool RunFast(std::int32_t position, TokenKind& token);
    bool RunFastSteps(std::int64_t& steps, std::int64_t limit);
    bool RunDecoded(TFastStatement& s);
    TFastStatement& DecodedAt(std::int32_t position);
    [[gnu::noinline]] TFastStatement& DecodeInto(std::int32_t position);
    TFastLookup& SharedLookup(std::string_view name);
    void Decode(TFastStatement& s);
    std::int32_t BlanksPassed(std::int32_t position, bool& atEnd);
    std::int32_t DecodeAndOr(TFastStatement& s, TokenKind& next, int depth);
    using TDecodeLevel = std::int32_t (TInterpreter::*)(TFastStatement&, TokenKind&, int);
    std::int32_t DecodeJoined(TFastStatement& s, TokenKind& next, int depth, TFastNodeKind kind,
                              TokenKind op1, TokenKind op2, TDecodeLevel lower);
    std::int32_t DecodeComparison(TFastStatement& s, TokenKind& next, int depth);
    std::int32_t DecodeSum(TFastStatement& s, TokenKind& next, int depth);
    std::int32_t DecodeTerm(TFastStatement& s, TokenKind& next, int depth);
    std::int32_t DecodeSigned(TFastStatement& s, TokenKind& after, int depth);
    std::int32_t DecodePrimary(TFastStatement& s, TokenKind token, TokenKind& after, int depth);
    std::int32_t DecodeArguments(TFastStatement& s, std::vector<std::int32_t>& arguments, int depth);
    bool FastEval(TFastStatement& s, std::int32_t index, TFastValue& out);
    [[gnu::always_inline]] bool FastOperand(TFastStatement& s, std::int32_t index, TFastValue& out);
    [[gnu::noinline]] bool FastFunction(TFastStatement& s, TFastNode& node, TFastValue& out);
    [[gnu::noinline]] bool FastAttribute(TFastNode& node, TFastValue& out);
    [[gnu::noinline]] bool FastConstant(TFastNode& node, TFastValue& out);
    [[gnu::noinline]] bool FastVariable(TFastNode& node, TFastValue& out);
    [[gnu::noinline]] bool FastNot(TFastStatement& s, TFastNode& node, TFastValue& out);
    [[gnu::noinline]] bool FastNegate(TFastStatement& s, TFastNode& node, TFastValue& out);
    [[gnu::noinline]] bool FastComparison(TFastStatement& s, TFastNode& node, TFastValue& out);
    [[gnu::noinline]] bool FastAndOr(TFastStatement& s, TFastNode& node, TFastValue& out);
    [[gnu::noinline]] bool FastProduct(TFastStatement& s, TFastNode& node, TFastValue& out);
    [[gnu::noinline]] bool FastSum(TFastStatement& s, TFastNode& node, TFastValue& out);
    static const TFastMember& MemberOf(const TObjekt& objekt, std::string_view member, TFastMembers& memo);
    bool FastValueArgument(TFastStatement& s, std::int32_t node, ValueKind kind, TFastValue& bound,
                           std::string& text);
    bool FastArguments(TFastStatement& s, const TMethode& methode);
    void EnterLoop(const TFastStatement& s, TAblaufsteuerung loop);
    bool RunFastAssignment(TFastStatement& s);
    bool RunFastUserCall(TFastStatement& s);
    bool RunFastObjectCall(TFastStatement& s);
    bool RunFastCondition(TFastStatement& s);
    bool RunFastConditionEnd(const TFastStatement& s);
    bool RunFastWhileHead(TFastStatement& s, TAblaufsteuerung loop);
    bool FastCondition(TFastStatement& s, bool& holds);
    bool VariableAndInteger(const TFastStatement& s, const TFastNode& node, std::int32_t& result);
    const TVariant* RecordPosition(TAblaufsteuerung code) const;
    bool RunFastWhileEnd(TFastStatement& s);
    std::int32_t DecodeLoopCondition(TFastStatement& s, std::int32_t& next, bool& atEnd);
    bool RunFastReturn(TFastStatement& s);
    bool RunFastCountedLoop(TFastStatement& s);
    bool RunFastLoopEnd(TFastStatement& s);
    bool LoopConditionAt(TFastStatement& s, TAblaufsteuerung loop, std::int32_t position);
    bool RepeatHeadTestFast(TFastStatement& s, std::int32_t condition);
    void GoOnOrLeaveHeadTest(TFastStatement& s, bool holds);
    bool RepeatFootTestFast(TFastStatement& s, std::int32_t body);
    void ResumeAfterJump(TFastStatement& s, std::int32_t position);
    // What SkipFalseBranch reads: the token it stops after (OEOF, "*wenn" or "sonst").
    TokenKind ReadFalseBranch();

    void Dispatch(TokenKind token, std::int32_t position, TStepResult& result);
    void HandOverError();
    void EndStepWithFault(std::string_view fault);
    bool Expect(TokenKind kind, std::string_view message) {
        if (Next() == kind) return true;
        RuntimeError(message);
        return false;
    }
    TokenKind Next() { return scanner_.NextToken(); }

    void CloseWindows();

    TScanner& scanner_;
    TFehlerVerwaltung* errorList_;
    std::unique_ptr<TKlassenFabrik> factory_;
    std::unique_ptr<TVarSpace> varSpace_;
    std::unique_ptr<TStack> stack_;
    std::vector<TFenster*> windows_; // owned by their variables
    TFenster* defaultWindow_ = nullptr;
    TObjekt* withObject_ = nullptr;
    // The block outlives a method's return, its object may not (a local): every use asks this first.
    std::weak_ptr<const void> withLife_;
    std::int32_t loopDepth_ = 0;
    std::int32_t nesting_ = 0;      // open brackets of the expression being evaluated
    std::int32_t pendingCalls_ = 0; // user-method calls not yet back at their "ende"
    bool hasError_ = false;
    std::optional<TFehler> error_;
    std::vector<TLookupMemo> lookupMemo_; // direct-mapped by the name's place; empty when switched off
    static constexpr std::size_t kFastSlots = 4096;
    std::vector<TFastSlot> fastSlots_;     // direct-mapped by position; empty when switched off
    std::uint64_t fastTextGeneration_ = 0; // the scanner's TextGeneration the slots were decoded in
    std::unique_ptr<TStack> fastStack_;    // built-in functions of the fast path compute here
    // The decoded statements' lookups, one per folded name; they outlive the statements.
    std::unordered_map<std::string, std::unique_ptr<TFastLookup>> fastLookups_;
};

} // namespace qor
