#pragma once

#include "platform/Regional.h"
#include "printing/report/ReportValue.h"

#include <QString>
#include <memory>
#include <vector>

// A formula of an expression element:
//
//     'Total:  ' + MONEY(SUM(Balance))
//     'Page ' + PAGE() + ' of ' + PAGECOUNT()
//     IF(Expense, -Amount, Amount)
//
// Names are fields of the row (dataset columns and calculated fields, letter
// case ignored); texts in single or double quotes; numbers; TRUE, FALSE.
// Operators: + - * / = <> < > <= >= AND OR NOT, parentheses. Functions:
// SUM, COUNT, AVG, MIN, MAX (totals: a group's in its footer, the report's
// elsewhere), PAGE(), PAGECOUNT(), TITLE(), TODAY(), IF(c, a, b), MONEY(x),
// DATETEXT(x), STR(x), UPPER(x), LOWER(x), TRIM(x).
class ReportExpression {
public:
    enum class Total { Sum, Count, Avg, Min, Max };

    // What an evaluation reads from the renderer.
    class Context {
    public:
        virtual ~Context() = default;
        virtual ReportValue field(const QString& name) const = 0;
        // The value of the total registered at index (see parse()).
        virtual ReportValue total(int index) const = 0;
        virtual int pageNumber() const = 0;
        virtual int pageCount() const = 0;
        virtual QString title() const = 0;
        virtual const Regional& regional() const = 0;
    };

    struct Node;

    // A total used by a formula: what it adds up, per row.
    struct TotalSpec {
        Total kind = Total::Sum;
        std::shared_ptr<const Node> argument; // null for COUNT()
    };

    ReportExpression() = default;
    // Parses text. Each total call is appended to totals, and the formula
    // reads it back through Context::total with its index there. Throws
    // ReportError naming the fault and its position.
    static ReportExpression parse(const QString& text, std::vector<TotalSpec>& totals);

    ReportValue evaluate(const Context& context) const;
    // The value a total's argument takes on the current row.
    static ReportValue evaluateArgument(const TotalSpec& total, const Context& context);
    bool usesPageCount() const { return usesPageCount_; }
    bool isEmpty() const { return !root_; }

private:
    std::shared_ptr<const Node> root_;
    bool usesPageCount_ = false;
};

// Running totals of one scope (the report, or one group).
class TotalAccumulator {
public:
    void add(const ReportValue& v);
    ReportValue value(ReportExpression::Total kind) const;

private:
    qint64 count_ = 0;
    ReportValue sum_;
    ReportValue min_;
    ReportValue max_;
};
