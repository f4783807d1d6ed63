/*
 * Decides what each column of a CSV file holds and turns that choice into text and back. A map
 * comes from fromHeader(), which looks the headers up in a word list of several languages, or from
 * fromColumns(), which reads key=column pairs; both return one only when problem() has no
 * objection. roles has one entry per column in file order. The sign, encoding, delimiter, decimal
 * and date order settings travel separately, through settingsText() and applySettingsText().
 */
#include "transfer/CsvColumnMap.h"

#include <QHash>
#include <QRegularExpression>

using Role = CsvColumnMap::Role;

namespace {

// A header word and the role it names. A column of a second rank is mapped
// only when no column of the first names that role: a value date beside a
// booking date, a description beside a payee (the description then joins the
// memo).
struct HeaderWord {
    // Must be written the way normalHeader() leaves a header, or it can never match: lower case,
    // single blanks, no brackets, no "_" and no final ":" or ".".
    const char16_t* word;
    Role role;
    bool second = false;
};

// A header has to match a word as a whole, not in part: "Posted Date" is found, "Posted Date UTC"
// is not. A new word therefore cannot change how longer headers are read.
const HeaderWord kWords[] = {
    // Date
    {u"date", Role::Date}, {u"posted date", Role::Date, true},
    {u"posting date", Role::Date, true}, {u"post date", Role::Date, true},
    {u"transaction date", Role::Date}, {u"trans. date", Role::Date},
    {u"trans date", Role::Date}, {u"booking date", Role::Date}, {u"datum", Role::Date},
    {u"buchungstag", Role::Date}, {u"buchungsdatum", Role::Date},
    {u"date opération", Role::Date}, {u"date operation", Role::Date},
    {u"date de l'opération", Role::Date}, {u"date comptable", Role::Date},
    {u"fecha", Role::Date}, {u"fecha operación", Role::Date}, {u"fecha operacion", Role::Date},
    {u"fecha de operación", Role::Date}, {u"data", Role::Date}, {u"data operazione", Role::Date},
    {u"data contabile", Role::Date}, {u"data registrazione", Role::Date},
    {u"boekdatum", Role::Date}, {u"transactiedatum", Role::Date},
    {u"value date", Role::Date, true}, {u"valuta", Role::Date, true},
    {u"valutadatum", Role::Date, true}, {u"wertstellung", Role::Date, true},
    {u"date de valeur", Role::Date, true}, {u"date valeur", Role::Date, true},
    {u"fecha valor", Role::Date, true}, {u"data valuta", Role::Date, true},
    {u"rentedatum", Role::Date, true},
    // Payee
    {u"payee", Role::Payee}, {u"name", Role::Payee}, {u"merchant", Role::Payee},
    {u"merchant name", Role::Payee}, {u"beneficiary", Role::Payee},
    {u"counterparty", Role::Payee}, {u"empfänger", Role::Payee},
    {u"auftraggeber/empfänger", Role::Payee}, {u"auftraggeber / empfänger", Role::Payee},
    {u"beguenstigter/zahlungspflichtiger", Role::Payee},
    {u"begünstigter/zahlungspflichtiger", Role::Payee},
    {u"name zahlungsbeteiligter", Role::Payee}, {u"zahlungsempfänger", Role::Payee},
    {u"bénéficiaire", Role::Payee}, {u"tiers", Role::Payee}, {u"beneficiario", Role::Payee},
    {u"ordenante/beneficiario", Role::Payee}, {u"naam / omschrijving", Role::Payee},
    {u"naam", Role::Payee}, {u"tegenpartij", Role::Payee}, {u"naam tegenpartij", Role::Payee},
    {u"description", Role::Payee, true}, {u"transaction description", Role::Payee, true},
    {u"details", Role::Payee, true}, {u"transaction details", Role::Payee, true},
    {u"narrative", Role::Payee, true}, {u"libellé", Role::Payee, true},
    {u"libelle", Role::Payee, true}, {u"libellé de l'opération", Role::Payee, true},
    {u"descripción", Role::Payee, true}, {u"descripcion", Role::Payee, true},
    {u"concepto", Role::Payee, true}, {u"descrizione", Role::Payee, true},
    {u"descrizione operazione", Role::Payee, true}, {u"omschrijving", Role::Payee, true},
    // Memo
    {u"memo", Role::Memo}, {u"notes", Role::Memo}, {u"note", Role::Memo},
    {u"reference", Role::Memo}, {u"ref", Role::Memo}, {u"verwendungszweck", Role::Memo},
    {u"buchungstext", Role::Memo}, {u"mitteilung", Role::Memo}, {u"référence", Role::Memo},
    {u"detalle", Role::Memo}, {u"referencia", Role::Memo}, {u"causale", Role::Memo},
    {u"mededelingen", Role::Memo}, {u"additional information", Role::Memo},
    // Amount
    {u"amount", Role::Amount}, {u"transaction amount", Role::Amount}, {u"betrag", Role::Amount},
    {u"umsatz", Role::Amount}, {u"montant", Role::Amount}, {u"importe", Role::Amount},
    {u"importo", Role::Amount}, {u"bedrag", Role::Amount},
    // Withdrawal and deposit
    {u"debit", Role::Withdrawal}, {u"debits", Role::Withdrawal},
    {u"withdrawal", Role::Withdrawal}, {u"withdrawals", Role::Withdrawal},
    {u"withdrawal amount", Role::Withdrawal}, {u"money out", Role::Withdrawal},
    {u"paid out", Role::Withdrawal}, {u"outflow", Role::Withdrawal}, {u"soll", Role::Withdrawal},
    {u"ausgang", Role::Withdrawal}, {u"débit", Role::Withdrawal}, {u"cargo", Role::Withdrawal},
    {u"cargos", Role::Withdrawal}, {u"dare", Role::Withdrawal}, {u"uscite", Role::Withdrawal},
    {u"uitgaven", Role::Withdrawal},
    {u"credit", Role::Deposit}, {u"credits", Role::Deposit}, {u"deposit", Role::Deposit},
    {u"deposits", Role::Deposit}, {u"deposit amount", Role::Deposit},
    {u"money in", Role::Deposit}, {u"paid in", Role::Deposit}, {u"inflow", Role::Deposit},
    {u"haben", Role::Deposit}, {u"eingang", Role::Deposit}, {u"crédit", Role::Deposit},
    {u"abono", Role::Deposit}, {u"abonos", Role::Deposit}, {u"avere", Role::Deposit},
    {u"entrate", Role::Deposit}, {u"inkomsten", Role::Deposit},
    // Debit/credit word beside a single amount
    {u"debit/credit", Role::Type}, {u"credit/debit", Role::Type}, {u"debit credit", Role::Type},
    {u"dr/cr", Role::Type}, {u"cr/dr", Role::Type}, {u"d/c", Role::Type}, {u"c/d", Role::Type},
    {u"credit debit indicator", Role::Type}, {u"soll/haben", Role::Type}, {u"s/h", Role::Type},
    {u"af bij", Role::Type}, {u"af/bij", Role::Type}, {u"débit/crédit", Role::Type},
    {u"sens", Role::Type}, {u"cargo/abono", Role::Type}, {u"dare/avere", Role::Type},
    // Check number
    {u"check number", Role::CheckNo}, {u"check no", Role::CheckNo}, {u"check #", Role::CheckNo},
    {u"check", Role::CheckNo}, {u"chk #", Role::CheckNo}, {u"chk", Role::CheckNo},
    {u"cheque number", Role::CheckNo}, {u"cheque no", Role::CheckNo},
    {u"cheque", Role::CheckNo}, {u"num", Role::CheckNo}, {u"schecknummer", Role::CheckNo},
    {u"n° de chèque", Role::CheckNo}, {u"numéro de chèque", Role::CheckNo},
    {u"chèque", Role::CheckNo}, {u"número de cheque", Role::CheckNo},
    {u"numero assegno", Role::CheckNo}, {u"assegno", Role::CheckNo},
    {u"chequenummer", Role::CheckNo},
    // Balance
    {u"balance", Role::Balance}, {u"running balance", Role::Balance},
    {u"running bal", Role::Balance}, {u"saldo", Role::Balance}, {u"kontostand", Role::Balance},
    {u"solde", Role::Balance}, {u"saldo contabile", Role::Balance},
};

// A header as the word list writes it: lower case, currency and units in
// brackets left out ("Betrag (EUR)"), "_" as a blank, blanks single, a final
// ":" or "." left out.
QString normalHeader(const QString& header) {
    static const QRegularExpression bracketed(QStringLiteral("[\\(\\[][^\\)\\]]*[\\)\\]]"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString h = header.toLower();
    h.remove(bracketed);
    // Done before blanks are merged, so that "post__date" also ends up with a single blank.
    h.replace(u'_', u' ');
    h.replace(blanks, QStringLiteral(" "));
    h = h.trimmed();
    while (h.endsWith(u':') || h.endsWith(u'.'))
        h.chop(1);
    // Trimmed once more because cutting the end can leave a blank there: "Posted_Date (UTC):"
    // becomes "posted date :" by the first trim, then "posted date " and at last "posted date".
    return h.trimmed();
}

// Built at the first call and kept. The values point into kWords, which lives as long as the
// program, so nothing has to be freed.
const QHash<QString, const HeaderWord*>& wordIndex() {
    static const QHash<QString, const HeaderWord*> index = [] {
        QHash<QString, const HeaderWord*> h;
        // insert() replaces an entry with the same key, so a word listed twice would take the role
        // of its later line.
        for (const HeaderWord& w : kWords)
            h.insert(QString::fromUtf16(w.word), &w);
        return h;
    }();
    return index;
}

// key is the form written to and read from text, so changing one makes text written earlier
// unreadable for that role; title is only for display.
struct RoleKey {
    Role role;
    const char* key;
    const char* title;
};

// Every role needs a line here: one left out would have an empty key and title, and fromHeader()
// would pass over it, since it goes through allRoles().
const RoleKey kRoleKeys[] = {
    {Role::Ignore, "ignore", "(ignore)"},   {Role::Date, "date", "Date"},
    {Role::Payee, "payee", "Payee"},        {Role::Memo, "memo", "Memo"},
    {Role::Amount, "amount", "Amount"},     {Role::Withdrawal, "withdrawal", "Withdrawal"},
    {Role::Deposit, "deposit", "Deposit"},  {Role::Type, "type", "Debit/credit"},
    {Role::CheckNo, "checkno", "Check number"}, {Role::Balance, "balance", "Balance"},
};

} // namespace

// The column numbers come in file order; a role that no column has gives an empty list.
QList<int> CsvColumnMap::columnsOf(Role role) const {
    QList<int> columns;
    for (int c = 0; c < roles.size(); ++c)
        if (roles[c] == role)
            columns << c;
    return columns;
}

// Returns the first broken rule as a message, or an empty string when the map can be used. A
// usable map has exactly one Date column and either one Amount column or at least one of
// Withdrawal and Deposit.
QString CsvColumnMap::problem() const {
    const auto count = [this](Role r) { return columnsOf(r).size(); };
    if (count(Role::Date) != 1)
        return count(Role::Date) == 0 ? QStringLiteral("No column is mapped to Date.")
                                      : QStringLiteral("More than one column is mapped to Date.");
    // Memo and Ignore are not in this list because several columns may have them.
    for (Role r : {Role::Payee, Role::Amount, Role::Withdrawal, Role::Deposit, Role::Type,
                   Role::CheckNo, Role::Balance})
        if (count(r) > 1)
            return QStringLiteral("More than one column is mapped to %1.").arg(roleTitle(r));
    const bool amount = count(Role::Amount) == 1;
    // One side is enough: a file with a Withdrawal column and no Deposit column passes.
    const bool sides = count(Role::Withdrawal) + count(Role::Deposit) > 0;
    if (!amount && !sides)
        return QStringLiteral("No column is mapped to Amount, Withdrawal or Deposit.");
    if (amount && sides)
        return QStringLiteral("A file has either an Amount column or Withdrawal and Deposit "
                              "columns, not both.");
    // The debit/credit word gives the direction of a single amount; with separate columns the
    // column already tells it.
    if (count(Role::Type) == 1 && !amount)
        return QStringLiteral("A Debit/credit column goes with an Amount column.");
    return {};
}

QString CsvColumnMap::roleKey(Role role) {
    for (const RoleKey& k : kRoleKeys)
        if (k.role == role)
            return QString::fromLatin1(k.key);
    return {};
}

// Case does not matter here. An unknown key gives nullopt, so the caller chooses what it means:
// fromColumns() reports an error, rolesFromText() takes Ignore.
std::optional<Role> CsvColumnMap::roleFromKey(const QString& key) {
    for (const RoleKey& k : kRoleKeys)
        if (key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0)
            return k.role;
    return std::nullopt;
}

QString CsvColumnMap::roleTitle(Role role) {
    for (const RoleKey& k : kRoleKeys)
        if (k.role == role)
            return QString::fromLatin1(k.title);
    return {};
}

QList<Role> CsvColumnMap::allRoles() {
    QList<Role> all;
    for (const RoleKey& k : kRoleKeys)
        all << k.role;
    return all;
}

// Maps the columns by their headers alone, first sorting them by role and rank, then choosing for
// each role. Two candidates of equal rank are ambiguous and give nullopt, not a guess. For
// example, Date, Value Date, Payee, Description, Amount becomes Date, Ignore, Payee, Memo, Amount.
std::optional<CsvColumnMap> CsvColumnMap::fromHeader(const QStringList& header) {
    CsvColumnMap map;
    // Columns that nothing below chooses, such as a value date beside a booking date, stay at
    // Ignore.
    map.roles = QList<Role>(header.size(), Role::Ignore);
    // Columns by role and rank.
    QHash<int, QList<int>> first;
    QHash<int, QList<int>> second;
    for (int c = 0; c < header.size(); ++c) {
        // value() gives a null pointer for a header that is not in the list.
        const HeaderWord* w = wordIndex().value(normalHeader(header[c]));
        if (!w)
            continue;
        (w->second ? second : first)[int(w->role)] << c;
    }
    for (Role role : allRoles()) {
        const QList<int> a = first.value(int(role));
        const QList<int> b = second.value(int(role));
        // Memo takes all the columns its words name and so must leave before the test for a single
        // column.
        if (role == Role::Memo) {
            for (int c : a)
                map.roles[c] = Role::Memo;
            continue;
        }
        // The second rank counts only when the first is empty: a lone "Description" becomes the
        // payee, but beside a "Payee" column it does not.
        const QList<int>& chosen = a.isEmpty() ? b : a;
        // "Debit" and "Withdrawal" in one file, for instance, both name Withdrawal, and nothing
        // here tells which to take.
        if (chosen.size() > 1)
            return std::nullopt;
        if (chosen.size() == 1)
            map.roles[chosen.first()] = role;
        // A description beside a payee says more about the payment.
        if (role == Role::Payee && !a.isEmpty())
            for (int c : b)
                map.roles[c] = Role::Memo;
    }
    // Known headers can still make an unusable map, for example when no column is a date or when
    // "Amount" stands beside "Debit".
    if (!map.problem().isEmpty())
        return std::nullopt;
    return map;
}

// Reads a text such as "date=Day,payee=Who,amount=Sum". Keys ignore case, but a column name must
// equal its header exactly once the blanks around it are cut. On failure the result is nullopt and
// the reason goes to error, which may be null; on success error is left as it was.
std::optional<CsvColumnMap> CsvColumnMap::fromColumns(const QString& columnsText,
                                                      const QStringList& header, QString* error) {
    CsvColumnMap map;
    map.roles = QList<Role>(header.size(), Role::Ignore);
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::nullopt;
    };
    for (const QString& part : columnsText.split(u',', Qt::SkipEmptyParts)) {
        // Split at the first "=", so a column name may hold one itself: "amount=Sum=EUR" names the
        // column "Sum=EUR".
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            return fail(QStringLiteral("\"%1\" is not of the form key=column.").arg(part));
        const QString key = part.left(eq).trimmed();
        const QString column = part.mid(eq + 1).trimmed();
        const std::optional<Role> role = roleFromKey(key);
        // "ignore" is a known key but is refused here, as columns that are not named are ignored
        // anyway.
        if (!role || *role == Role::Ignore)
            return fail(QStringLiteral("Unknown column key \"%1\": use date, payee, memo, amount, "
                                       "withdrawal, deposit, type, checkno or balance.")
                            .arg(key));
        // When several columns have the same header, the first one is taken.
        const qsizetype at = header.indexOf(column);
        if (at < 0)
            return fail(QStringLiteral("The file has no column \"%1\". Columns found: %2.")
                            .arg(column, header.join(QLatin1String(", "))));
        // A column named twice keeps its last role: "date=Day,amount=Day" leaves Day as the
        // amount, and problem() then reports that Date is missing.
        map.roles[at] = *role;
    }
    if (const QString p = map.problem(); !p.isEmpty())
        return fail(p);
    return map;
}

// Writes key=column pairs, the form fromColumns() reads, leaving out ignored columns: Date,
// Ignore, Amount over Day, Code, Sum gives "date=Day,amount=Sum". The loop ends with the shorter
// list, so a header with fewer columns than roles is not read past its end.
QString CsvColumnMap::toColumns(const QStringList& header) const {
    QStringList parts;
    for (int c = 0; c < roles.size() && c < header.size(); ++c)
        if (roles[c] != Role::Ignore)
            parts << roleKey(roles[c]) + u'=' + header[c];
    return parts.join(u',');
}

// Writes a key for every column, ignored ones too, because position alone tells the column:
// "date,ignore,amount". No header is needed to read it back.
QString CsvColumnMap::rolesText() const {
    QStringList keys;
    for (Role r : roles)
        keys << roleKey(r);
    return keys.join(u',');
}

// Empty parts are kept and unknown keys become Ignore, so the later roles stay at their columns:
// "date,,amount" gives Date, Ignore, Amount. For the same reason an empty text gives one Ignore
// and not an empty list.
QList<Role> CsvColumnMap::rolesFromText(const QString& text) {
    QList<Role> out;
    for (const QString& key : text.split(u','))
        out << roleFromKey(key).value_or(Role::Ignore);
    return out;
}

// Writes key=value parts joined by ";". Delimiter, decimal mark and date order appear only when
// they are set, so a fresh map that reads the text leaves them unset too.
QString CsvColumnMap::settingsText() const {
    QStringList parts;
    parts << QStringLiteral("negate=") + (negate ? u'1' : u'0');
    parts << QStringLiteral("encoding=") + CsvText::encodingName(encoding);
    if (!delimiter.isNull())
        parts << QStringLiteral("delimiter=") + CsvText::delimiterName(delimiter);
    if (!decimal.isNull())
        parts << QStringLiteral("decimal=") + decimal;
    if (dateOrder)
        parts << QStringLiteral("dateorder=") + DateOrders::name(*dateOrder);
    return parts.join(u';');
}

// Changes only the settings that the text names and keeps the others, so a map that is not fresh
// can end up with a mix of old and new. Unknown keys are passed over, and a decimal mark other
// than "," or "." leaves the present one in place.
void CsvColumnMap::applySettingsText(const QString& text) {
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0);
        // Takes everything after the first "="; a part without one gets an empty value, so a bare
        // "negate" sets negate to false.
        const QString value = part.section(u'=', 1);
        if (key == u"negate")
            negate = value == u"1";
        else if (key == u"encoding")
            encoding = CsvText::encodingFromName(value);
        else if (key == u"delimiter")
            delimiter = CsvText::delimiterFromName(value);
        else if (key == u"decimal" && (value == u"," || value == u"."))
            decimal = value[0];
        else if (key == u"dateorder")
            dateOrder = DateOrders::fromName(value);
    }
}
