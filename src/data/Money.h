#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// A fixed-point amount: a signed count of ten-thousandths. Totals are accumulated
// in it so that sums of many amounts never pick up binary rounding errors.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths) {
        Money m;
        m.raw_ = tenThousandths;
        return m;
    }
    static constexpr Money fromUnits(std::int64_t units) { return fromRaw(units * Scale); }
    // Rounds half away from zero to the nearest ten-thousandth.
    static Money fromDouble(double value);
    // Reads a plain decimal such as "-1234.5" or "12,50" (either '.' or the given
    // separator as decimal point, no thousands separators). Empty on a bad text.
    static std::optional<Money> parse(const QString& text, QChar decimalSeparator = u'.');

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / Scale; }
    // Plain decimal with '.' and the given number of decimals, rounded half away
    // from zero: "1234.50", "-0.01".
    QString toPlainString(int decimals = 2) const;

    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }
    constexpr Money abs() const { return fromRaw(raw_ < 0 ? -raw_ : raw_); }

    constexpr Money operator-() const { return fromRaw(-raw_); }
    constexpr Money operator+(Money o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Money operator-(Money o) const { return fromRaw(raw_ - o.raw_); }
    constexpr Money& operator+=(Money o) {
        raw_ += o.raw_;
        return *this;
    }
    constexpr Money& operator-=(Money o) {
        raw_ -= o.raw_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    std::int64_t raw_ = 0;
};

// Money is stored as its ten-thousandths: this is what a statement binds.
constexpr std::int64_t sqlInteger(Money m) {
    return m.raw();
}

// Reads a Money column of a statement row.
template <typename Row> Money moneyAt(const Row& row, int column) {
    return Money::fromRaw(row.integer(column));
}
