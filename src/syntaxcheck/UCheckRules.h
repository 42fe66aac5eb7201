#pragma once
// One pass of the syntax check: a recursive descent over the scanner's tokens that mirrors the
// interpreter's grammar but runs nothing. Every expression gets a type (a value kind and a class id)
// that is compared with what its place expects; declarations go into the pass's own variable space,
// so names are known exactly where a run would know them. The first failed rule records its hint;
// from then on every rule returns at once.

#include "base/UFehler.h"
#include "classes/UKlassen.h"
#include "frontend/UScanner.h"
#include "runtime/UVariablen.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

namespace detail {
struct TCheckOperator;
}

// Where the check finds classes: by name (A-Z folded) and by class id. Objects never exist during a
// check; object variables hold the prototype of their class so that members can be looked up.
class TCheckClasses {
public:
    virtual ~TCheckClasses() = default;
    virtual TObjekt* FindPrototype(std::string_view className) const = 0;
    virtual TObjekt* FindPrototypeById(std::int32_t classId) const = 0;

    bool ClassExists(std::string_view className) const { return FindPrototype(className) != nullptr; }
    std::int32_t ClassIdOf(std::string_view className) const;
};

// The classes of the language, through a factory of the check's own.
class TFactoryClasses : public TCheckClasses {
public:
    TObjekt* FindPrototype(std::string_view className) const override {
        return factory_.FindPrototype(className);
    }
    TObjekt* FindPrototypeById(std::int32_t classId) const override {
        return factory_.FindPrototypeById(classId);
    }

private:
    TKlassenFabrik factory_;
};

struct TCheckType {
    ValueKind Kind = ValueKind::NoValue;
    std::int32_t ClassId = 0;
};

// Runs work on the main thread and returns once it has run there.
using TMainThreadCall = std::function<void(const std::function<void()>& work)>;

// True when the space declares a figure (an even class id) but no window (class id 41).
bool SpaceNeedsDefaultWindow(const TVarSpace& space);

class TCheckPass {
public:
    // callOnMainThread computes the hint's place (empty: right here).
    TCheckPass(const TCheckClasses& classes, TMainThreadCall callOnMainThread);
    TCheckPass(const TCheckPass&) = delete;
    TCheckPass& operator=(const TCheckPass&) = delete;
    virtual ~TCheckPass();

    TScanner& Scanner() { return scanner_; }

    // A fresh space, the method declarations, then the check of the whole loaded text.
    void RunPass();
    // Set while the owner shuts down: the pass then stops at the next rule without a hint.
    void SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }

    std::unique_ptr<TVarSpace> TakeSpace() { return std::move(space_); }
    bool Failed() const { return failed_; }
    const TFehler* Error() const { return error_.get(); }
    std::unique_ptr<TFehler> TakeError() { return std::move(error_); }

    // The first hint of a pass: the scanner goes back by one token and the hint takes its place.
    // Later hints of the same pass are ignored.
    void ReportError(std::string_view message);
    // Forgets the hint (start of a pass).
    void ClearError();

private:
    struct TDesignation {
        TCheckType Type;
        TObjekt* Object = nullptr;      // for Objekt: the prototype or held object whose members follow
        bool EndedOnAttribute = false;  // the last element was an attribute
        TMethode* LastMethod = nullptr; // the last element was this method
        std::string LastName;           // the last element as written
    };

    bool Stopped() const {
        return failed_ || (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed));
    }
    // Reads the next token; true when it is the wanted one, else reports message.
    bool Expect(TokenKind wanted, std::string_view message);

    void DeclareMethods();
    void DeclareMethod();
    void CheckParameterGroup(TMethode& method);
    bool SkipToEnde();

    void CheckBlock();
    bool CheckStatement(TokenKind first, std::int32_t start);
    void EndBlock(TokenKind token);
    void CheckIdentifierStatement(std::int32_t start);
    void CheckDeclaration();
    bool ReadNameList(std::vector<std::string>& names, bool parameters, const TMethode* method);
    void DeclareVariables(const std::vector<std::string>& names, TokenKind typeToken);

    TDesignation CheckDesignator(bool statementContext);
    static void TakeAttribute(const TAttribut& attribute, const std::string& name, TDesignation& d);
    bool ResolveFirst(const std::string& name, TDesignation& d);
    bool ResolveMember(const std::string& firstName, TDesignation& d);
    void TakeMethodResult(TMethode& method, TDesignation& d);
    TCheckType CheckArguments(TMethode& method, std::string_view writtenName);
    void CheckArgument(const TMethode& method, const TParameter& parameter, std::string_view methodName);

    void CheckExpression(TCheckType expected);
    // operand (operator operand)*, once or repeated; each operator says what its operands may be.
    TCheckType CheckBinaryLevel(std::span<const detail::TCheckOperator> rules, bool repeats,
                                TCheckType (TCheckPass::*operand)());
    TCheckType CheckCondition();
    TCheckType CheckComparison();
    TCheckType CheckSum();
    TCheckType CheckProduct();
    TCheckType CheckUnary();
    TCheckType CheckFactor();
    TCheckType CheckFactorToken(TokenKind token);

    void CheckWiederhole();
    void CheckWiederholeForm(TokenKind head);
    void CheckLoopBody();
    void CheckSolange();
    void CheckWenn();
    void CheckFuer();
    void CheckMethodBody();
    void CheckNestedBlock();

    const TCheckClasses& classes_;
    TMainThreadCall callOnMainThread_;
    const std::atomic<bool>* cancel_ = nullptr;
    TScanner scanner_;
    std::unique_ptr<TVarSpace> space_;
    bool failed_ = false;
    std::unique_ptr<TFehler> error_;
    std::int32_t depth_ = 0;
    std::int32_t blockNesting_ = 0;   // blocks and method bodies being checked, for the C++ stack
    std::int32_t bracketNesting_ = 0; // open brackets of the expression being checked
    TObjekt* forObject_ = nullptr;
    bool designatorResolved_ = false;
};

} // namespace qor
