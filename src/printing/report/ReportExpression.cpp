/*
 * Parses report formulas into a tree and evaluates that tree against a context that supplies
 * fields, totals, page numbers and regional settings. The parser reads one token ahead and has one
 * method per precedence level, from OR down to single values. Totals such as SUM are not computed
 * in the tree: parsing adds each to a list shared by the caller's formulas and leaves its index in
 * the node. The caller feeds evaluateArgument() results to a TotalAccumulator, and the context
 * hands the finished value back when the node is evaluated.
 */
#include "printing/report/ReportExpression.h"

#include "platform/RegionalText.h"
#include "printing/report/ReportError.h"

#include <functional>

// Nodes are const and shared once built, so a total's argument can be held by its TotalSpec
// independently of the tree that refers to it.
struct ReportExpression::Node {
    enum class Kind { Constant, Field, TotalRef, Call, Unary, Binary };
    Kind kind = Kind::Constant;
    ReportValue constant;
    QString name; // field, function or operator
    // Index into the caller's list of totals, used by TotalRef only; a TotalRef keeps no args,
    // since its argument lives in that list.
    int total = -1;
    std::vector<std::shared_ptr<const Node>> args;
};

namespace {

using Node = ReportExpression::Node;
using NodePtr = std::shared_ptr<const Node>;

struct Token {
    enum class Kind { End, Number, Text, Name, Op };
    Kind kind = Kind::End;
    QString text;
    ReportValue value;
    qsizetype position = 0;
};

class Parser {
public:
    Parser(const QString& text, std::vector<ReportExpression::TotalSpec>& totals)
        : text_(text), totals_(totals) {
        // Loads the first token, as every parse method expects token_ to be the next one not yet
        // used. A bad first token therefore throws from the constructor.
        next();
    }

    NodePtr parseAll() {
        NodePtr n = parseOr();
        // Anything left after a complete expression is an error; without this test "1 2" would
        // quietly read as 1.
        if (token_.kind != Token::Kind::End)
            fail(QStringLiteral("unexpected \"%1\"").arg(token_.text));
        return n;
    }

    // Set when PAGECOUNT occurs anywhere in the formula, even in a branch of IF that is not taken
    // or inside a total's argument.
    bool usesPageCount = false;

private:
    [[noreturn]] void fail(const QString& what) const {
        // Positions are counted from 0 inside the parser and from 1 in the message.
        throw ReportError(QStringLiteral("The formula \"%1\" cannot be read: %2 at position %3.")
                              .arg(text_, what)
                              .arg(token_.position + 1));
    }

    // Moves token_ to the next token. At the end of the text it stays in its default state, which
    // is kind End, so calling it again there does no harm.
    void next() {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
        token_ = Token{};
        token_.position = pos_;
        if (pos_ >= text_.size())
            return;
        const QChar c = text_[pos_];
        // A point starts a number only when a digit follows, so ".5" is a number while a lone "."
        // is refused as unexpected.
        if (c.isDigit() || (c == u'.' && pos_ + 1 < text_.size() && text_[pos_ + 1].isDigit())) {
            const qsizetype start = pos_;
            bool decimal = false;
            // Takes all digits and points together and leaves the judgement to the conversion:
            // "1.2.3" is one bad number, not two good ones. Whether a point was seen decides the
            // type, so 12 is an integer and 12.0 a double. An integer too large for 64 bits fails
            // as well.
            while (pos_ < text_.size() && (text_[pos_].isDigit() || text_[pos_] == u'.')) {
                decimal = decimal || text_[pos_] == u'.';
                ++pos_;
            }
            token_.kind = Token::Kind::Number;
            token_.text = text_.mid(start, pos_ - start);
            bool ok = false;
            if (decimal)
                token_.value = token_.text.toDouble(&ok);
            else
                token_.value = qint64(token_.text.toLongLong(&ok));
            if (!ok)
                fail(QStringLiteral("bad number \"%1\"").arg(token_.text));
        } else if (c == u'\'' || c == u'"') {
            QString s;
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size())
                    fail(QStringLiteral("a text without its closing quote"));
                // A doubled quote stands for one quote inside the text, so 'It''s' gives It's. The
                // other kind of quote needs no doubling.
                if (text_[pos_] == c) {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == c) {
                        s += c;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                s += text_[pos_++];
            }
            token_.kind = Token::Kind::Text;
            token_.text = s;
            token_.value = s;
        } else if (c.isLetter() || c == u'_') {
            const qsizetype start = pos_;
            // Points belong to a name, so Register.Amount is a single field name.
            while (pos_ < text_.size() && (text_[pos_].isLetterOrNumber() || text_[pos_] == u'_' ||
                                           text_[pos_] == u'.'))
                ++pos_;
            token_.kind = Token::Kind::Name;
            token_.text = text_.mid(start, pos_ - start);
        } else {
            static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("<="),
                                              QStringLiteral(">=")};
            token_.kind = Token::Kind::Op;
            // Two-character operators are tried first; otherwise "<=" would be read as "<"
            // followed by "=".
            for (const QString& op : twoChar) {
                if (QStringView(text_).mid(pos_, 2) == op) {
                    token_.text = op;
                    pos_ += 2;
                    return;
                }
            }
            if (QStringLiteral("+-*/=<>(),").contains(c)) {
                token_.text = QString(c);
                ++pos_;
                return;
            }
            fail(QStringLiteral("unexpected \"%1\"").arg(c));
        }
    }

    // The kind is tested too, so a quoted text such as '(' is never taken for the operator.
    bool isOp(const char* op) const {
        return token_.kind == Token::Kind::Op && token_.text == QLatin1String(op);
    }
    bool isWord(const char* word) const {
        return token_.kind == Token::Kind::Name &&
               token_.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    static NodePtr binary(const QString& op, NodePtr a, NodePtr b) {
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Binary;
        n->name = op;
        n->args = {std::move(a), std::move(b)};
        return n;
    }

    // The lowest precedence level. Each level reads its operands from the next tighter one, so 2 +
    // 3 * 4 gives the addition the finished product 3 * 4 as its right side. The loops group to
    // the left: 10 - 4 - 3 is (10 - 4) - 3, which is 3.
    NodePtr parseOr() {
        NodePtr n = parseAnd();
        while (isWord("OR")) {
            next();
            n = binary(QStringLiteral("OR"), n, parseAnd());
        }
        return n;
    }
    NodePtr parseAnd() {
        NodePtr n = parseComparison();
        while (isWord("AND")) {
            next();
            n = binary(QStringLiteral("AND"), n, parseComparison());
        }
        return n;
    }
    NodePtr parseComparison() {
        NodePtr n = parseAdditive();
        while (isOp("=") || isOp("<>") || isOp("<") || isOp(">") || isOp("<=") || isOp(">=")) {
            const QString op = token_.text;
            next();
            n = binary(op, n, parseAdditive());
        }
        return n;
    }
    NodePtr parseAdditive() {
        NodePtr n = parseMultiplicative();
        while (isOp("+") || isOp("-")) {
            const QString op = token_.text;
            next();
            n = binary(op, n, parseMultiplicative());
        }
        return n;
    }
    NodePtr parseMultiplicative() {
        NodePtr n = parseUnary();
        while (isOp("*") || isOp("/")) {
            const QString op = token_.text;
            next();
            n = binary(op, n, parseUnary());
        }
        return n;
    }
    // Minus and NOT bind tighter than any binary operator, so NOT a = b reads as (NOT a) = b. The
    // method calls itself, which allows a chain such as NOT NOT a.
    NodePtr parseUnary() {
        if (isOp("-") || isWord("NOT")) {
            // Upper case because evaluateNode() compares with "NOT" exactly, while the formula may
            // spell it in any case.
            const QString op = token_.text.toUpper();
            next();
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Unary;
            n->name = op;
            n->args = {parseUnary()};
            return n;
        }
        return parsePrimary();
    }

    NodePtr parsePrimary() {
        auto n = std::make_shared<Node>();
        switch (token_.kind) {
        // fail() never returns, so this case does not run on into the next one.
        case Token::Kind::End: fail(QStringLiteral("the formula ends too early"));
        case Token::Kind::Number:
        case Token::Kind::Text:
            // The node's kind is already Constant by default.
            n->constant = token_.value;
            next();
            return n;
        case Token::Kind::Op:
            if (isOp("(")) {
                next();
                NodePtr inner = parseOr();
                expect(")");
                return inner;
            }
            fail(QStringLiteral("unexpected \"%1\"").arg(token_.text));
        case Token::Kind::Name: break;
        }
        const QString name = token_.text;
        next();
        if (name.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
            name.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
            n->constant = name.compare(u"TRUE", Qt::CaseInsensitive) == 0;
            return n;
        }
        // A name without a parenthesis is a field and keeps its spelling. Whether such a field
        // exists is not checked here, since the parser knows no columns. Function names are put in
        // upper case before call() looks them up.
        if (!isOp("(")) {
            n->kind = Node::Kind::Field;
            n->name = name;
            return n;
        }
        next();
        std::vector<NodePtr> args;
        if (!isOp(")")) {
            args.push_back(parseOr());
            while (isOp(",")) {
                next();
                args.push_back(parseOr());
            }
        }
        expect(")");
        return call(name.toUpper(), std::move(args));
    }

    NodePtr call(const QString& fn, std::vector<NodePtr> args) {
        static const std::pair<const char*, ReportExpression::Total> totals[] = {
            {"SUM", ReportExpression::Total::Sum}, {"COUNT", ReportExpression::Total::Count},
            {"AVG", ReportExpression::Total::Avg}, {"MIN", ReportExpression::Total::Min},
            {"MAX", ReportExpression::Total::Max},
        };
        auto n = std::make_shared<Node>();
        for (const auto& [totalName, kind] : totals) {
            if (fn != QLatin1String(totalName))
                continue;
            // Only COUNT may stand without an argument, where it counts rows.
            if (args.size() > 1 || (args.empty() && kind != ReportExpression::Total::Count))
                fail(QStringLiteral("%1 takes one value").arg(fn));
            n->kind = Node::Kind::TotalRef;
            // The index continues over all formulas sharing the list: with three totals already
            // there, SUM(a) + COUNT() takes 3 and 4. A total nested in an argument is added before
            // the outer one, as arguments are parsed first.
            n->total = int(totals_.size());
            totals_.push_back({kind, args.empty() ? nullptr : args.front()});
            return n;
        }
        static const std::pair<const char*, int> functions[] = {
            {"PAGE", 0},  {"PAGECOUNT", 0}, {"TITLE", 0}, {"TODAY", 0}, {"IF", 3},
            {"MONEY", 1}, {"DATETEXT", 1},  {"STR", 1},   {"UPPER", 1}, {"LOWER", 1},
            {"TRIM", 1},
        };
        for (const auto& [functionName, arity] : functions) {
            if (fn != QLatin1String(functionName))
                continue;
            // evaluateNode() reads args by index without looking at their number, so the count
            // must be settled here.
            if (int(args.size()) != arity)
                fail(QStringLiteral("%1 takes %2 value(s)").arg(fn).arg(arity));
            usesPageCount = usesPageCount || fn == u"PAGECOUNT";
            n->kind = Node::Kind::Call;
            n->name = fn;
            n->args = std::move(args);
            return n;
        }
        fail(QStringLiteral("unknown function %1").arg(fn));
    }

    void expect(const char* op) {
        if (!isOp(op))
            fail(QStringLiteral("\"%1\" expected").arg(QLatin1String(op)));
        next();
    }

    const QString& text_;
    std::vector<ReportExpression::TotalSpec>& totals_;
    qsizetype pos_ = 0;
    Token token_;
};

using ReportValues::isNull;
using ReportValues::number;

ReportValue arithmetic(const QString& op, const ReportValue& a, const ReportValue& b,
                       const Regional& regional) {
    const bool text = std::holds_alternative<QString>(a) || std::holds_alternative<QString>(b);
    // Joining comes before the null test, so a null beside a text does not make the whole result
    // null.
    if (op == u"+" && text)
        return ReportValues::toText(a, {}, regional) + ReportValues::toText(b, {}, regional);
    if (isNull(a) || isNull(b))
        return {};
    const auto x = number(a), y = number(b);
    if (!x || !y)
        return {};
    const bool moneyA = std::holds_alternative<Money>(a), moneyB = std::holds_alternative<Money>(b);
    // Money with a plain number stays Money, as in 2.50 * 4 = 10.00. Money divided by Money is a
    // bare ratio, a double. Dividing by zero gives null.
    if (moneyA || moneyB) {
        if (op == u"+" || op == u"-") {
            const Money ma = moneyA ? std::get<Money>(a) : Money::fromDouble(*x);
            const Money mb = moneyB ? std::get<Money>(b) : Money::fromDouble(*y);
            return op == u"+" ? ma + mb : ma - mb;
        }
        if (op == u"*")
            return Money::fromDouble(*x * *y);
        if (*y == 0)
            return {};
        if (moneyA && moneyB)
            return *x / *y;
        return Money::fromDouble(*x / *y);
    }
    // Whole numbers stay whole except in division, which goes on to the double case: 7 - 2 is the
    // integer 5, but 7 / 2 is 3.5.
    if (std::holds_alternative<qint64>(a) && std::holds_alternative<qint64>(b) && op != u"/") {
        const qint64 i = std::get<qint64>(a), j = std::get<qint64>(b);
        return op == u"+" ? i + j : (op == u"-" ? i - j : i * j);
    }
    if (op == u"+")
        return *x + *y;
    if (op == u"-")
        return *x - *y;
    if (op == u"*")
        return *x * *y;
    return *y == 0 ? ReportValue() : ReportValue(*x / *y);
}

ReportValue evaluateNode(const Node& n, const ReportExpression::Context& c) {
    switch (n.kind) {
    case Node::Kind::Constant: return n.constant;
    case Node::Kind::Field: return c.field(n.name);
    case Node::Kind::TotalRef: return c.total(n.total);
    case Node::Kind::Unary: {
        const ReportValue v = evaluateNode(*n.args[0], c);
        if (n.name == u"NOT")
            return !ReportValues::truth(v);
        // Money and integers are negated in their own type, so -Amount can still be formatted as
        // money; other values go through number() and become null when they have none.
        if (const auto* m = std::get_if<Money>(&v))
            return -*m;
        if (const auto* i = std::get_if<qint64>(&v))
            return -*i;
        const auto d = number(v);
        return d ? ReportValue(-*d) : ReportValue();
    }
    case Node::Kind::Binary: {
        const ReportValue a = evaluateNode(*n.args[0], c);
        // The right side is evaluated only when the left one does not settle the answer. Past
        // these two tests, the truth of the right side alone is the result for both operators.
        if (n.name == u"AND" && !ReportValues::truth(a))
            return false;
        if (n.name == u"OR" && ReportValues::truth(a))
            return true;
        const ReportValue b = evaluateNode(*n.args[1], c);
        if (n.name == u"AND" || n.name == u"OR")
            return ReportValues::truth(b);
        if (n.name.size() == 1 && QStringLiteral("+-*/").contains(n.name))
            return arithmetic(n.name, a, b, c.regional());
        const int cmp = ReportValues::compare(a, b);
        if (n.name == u"=")
            return cmp == 0;
        if (n.name == u"<>")
            return cmp != 0;
        if (n.name == u"<")
            return cmp < 0;
        if (n.name == u">")
            return cmp > 0;
        if (n.name == u"<=")
            return cmp <= 0;
        return cmp >= 0;
    }
    case Node::Kind::Call: break;
    }
    const QString& fn = n.name;
    if (fn == u"PAGE")
        return qint64(c.pageNumber());
    if (fn == u"PAGECOUNT")
        return qint64(c.pageCount());
    if (fn == u"TITLE")
        return c.title();
    if (fn == u"TODAY")
        return QDate::currentDate();
    // Only the chosen branch is evaluated.
    if (fn == u"IF")
        return ReportValues::truth(evaluateNode(*n.args[0], c)) ? evaluateNode(*n.args[1], c)
                                                               : evaluateNode(*n.args[2], c);
    // The functions left all take exactly one argument, as call() has made sure.
    const ReportValue v = evaluateNode(*n.args[0], c);
    // The result is text, so MONEY(a) + 1 joins instead of adding.
    if (fn == u"MONEY")
        return ReportValues::toText(v, QStringLiteral("money"), c.regional());
    if (fn == u"DATETEXT")
        return ReportValues::toText(v, QStringLiteral("date"), c.regional());
    const QString s = ReportValues::toText(v, {}, c.regional());
    if (fn == u"UPPER")
        return s.toUpper();
    if (fn == u"LOWER")
        return s.toLower();
    if (fn == u"TRIM")
        return s.trimmed();
    return s; // STR
}

} // namespace

ReportExpression ReportExpression::parse(const QString& text, std::vector<TotalSpec>& totals) {
    // A formula can add totals before it fails, as "SUM(a) +" does. Cutting the list back to its
    // former length removes them, so the caller's totals match the formulas that were accepted.
    const size_t before = totals.size();
    try {
        Parser p(text, totals);
        ReportExpression e;
        e.root_ = p.parseAll();
        e.usesPageCount_ = p.usesPageCount;
        return e;
    } catch (...) {
        totals.resize(before);
        throw;
    }
}

ReportValue ReportExpression::evaluate(const Context& context) const {
    return root_ ? evaluateNode(*root_, context) : ReportValue();
}

ReportValue ReportExpression::evaluateArgument(const TotalSpec& total, const Context& context) {
    // COUNT() has no argument and gets a 1 for each row. Being not null, it makes add() count
    // every row, whereas COUNT(x) skips rows where x is null.
    return total.argument ? evaluateNode(*total.argument, context) : ReportValue(qint64(1));
}

void TotalAccumulator::add(const ReportValue& v) {
    // Nulls are left out of the count as well, so an average is taken over the values present: 4,
    // null and 8 average 6, not 4.
    if (ReportValues::isNull(v))
        return;
    ++count_;
    // A null minimum or maximum means no value has been seen yet. Of equal values the first is
    // kept.
    if (ReportValues::isNull(min_) || ReportValues::compare(v, min_) < 0)
        min_ = v;
    if (ReportValues::isNull(max_) || ReportValues::compare(v, max_) > 0)
        max_ = v;
    // The first value sets the type of the sum. A value without a number, such as a plain text,
    // adds 0, which lets MIN, MAX and COUNT work on texts and dates through the same method.
    if (ReportValues::isNull(sum_)) {
        sum_ = std::holds_alternative<Money>(v) || std::holds_alternative<qint64>(v)
                   ? v
                   : ReportValue(ReportValues::number(v).value_or(0));
        return;
    }
    // A sum begun as Money stays Money. One begun as an integer stays exact until the first value
    // of another type, then turns to double: 2, 3 and 0.5 go from 5 to 5.5.
    if (auto* m = std::get_if<Money>(&sum_)) {
        *m += std::holds_alternative<Money>(v) ? std::get<Money>(v)
                                               : Money::fromDouble(ReportValues::number(v).value_or(0));
    } else if (auto* i = std::get_if<qint64>(&sum_); i && std::holds_alternative<qint64>(v)) {
        *i += std::get<qint64>(v);
    } else {
        sum_ = ReportValues::number(sum_).value_or(0) + ReportValues::number(v).value_or(0);
    }
}

ReportValue TotalAccumulator::value(ReportExpression::Total kind) const {
    switch (kind) {
    // Without any values the sum, minimum and maximum are null, while the count is 0.
    case ReportExpression::Total::Sum: return sum_;
    case ReportExpression::Total::Count: return count_;
    case ReportExpression::Total::Min: return min_;
    case ReportExpression::Total::Max: return max_;
    case ReportExpression::Total::Avg:
        // Guards the division below and makes the average of nothing null.
        if (count_ == 0)
            return {};
        // An average of Money is Money again; integers average to a double, so 1 and 2 give 1.5.
        if (const auto* m = std::get_if<Money>(&sum_))
            return Money::fromDouble(m->toDouble() / double(count_));
        return ReportValues::number(sum_).value_or(0) / double(count_);
    }
    return {};
}
