// Every shown text of the plans, the three calculators and the page-activation
// refresh, compared with an independent reference (tests/reference/refnum.*,
// exact rational arithmetic) over generated cases, most of them at half-way
// points of a rounding, where double and extended evaluation part ways.

#include <QtTest>
#include <array>
#include <functional>
#include <map>
#include <set>

#include "calc/calculators.h"
#include "calc/handlers.h"
#include "calc/pass.h"
#include "calc/plan.h"
#include "numrules/errors.h"
#include "tests/reference/refcases.h"

namespace {

constexpr unsigned long long kSeed = 20261213;
// Under the sanitizers, which look for memory faults rather than for digits
// and make GMP's many small allocations about ten times slower, the first
// tenth of the same cases.
#ifdef ZEL_REFERENCE_SHORT_RUN
constexpr int kShare = 10;
#else
constexpr int kShare = 1;
#endif
constexpr int kPlanCases = 6000 / kShare, kCalculatorCases = 4000 / kShare,
              kPhosphateDoseCases = 3000 / kShare;

// What a run leaves: the text of every field and the errors it met, in order.
struct Outcome {
    std::array<std::u16string, 150> texts;
    std::vector<std::u16string> errors;
};

// Hand-made cases far outside the generated ones.
struct EdgeCase {
    const char* name;
    ref::Case c;
};
std::vector<EdgeCase> edgeCases() {
    // A pasted text of 5,200 digits after the separator: their integer
    // passes the extended range while the digits accumulate, so the text
    // does not convert, although the power of ten that would scale it back
    // is beyond the scaling table.
    const std::u16string longDigits = u"0," + std::u16string(5200, u'1');
    return {{"5,200 fraction digits whose integer overflows",
             {ref::Case::Calculators,
              u',',
              {{71, u"1"},
               {72, u"13,3"},
               {73, u"0"},
               {74, u"0"},
               {76, u"100"},
               {77, u"100"},
               {82, longDigits},
               {83, u"6"}},
              {}}}};
}

// --- The program, through the handlers the window calls ---

struct Program {
    zel::Form f;
    Outcome out;
    explicit Program(char16_t sep) : f(sep) { zel::installHandlers(f); }
    template <class Fn>
    void run(Fn&& fn) {
        try {
            fn();
        } catch (const zel::NumError& e) {
            out.errors.push_back(e.message());
        }
    }
    Outcome finish() {
        for (int i = 1; i < 150; ++i) out.texts[i] = f.text(zel::Field(i));
        return out;
    }
};

struct Reference {
    ref::Model m;
    Outcome out;
    explicit Reference(char16_t sep) : m(sep) {}
    template <class Fn>
    void run(Fn&& fn) {
        try {
            fn();
        } catch (const ref::Failure& e) {
            out.errors.push_back(e.message);
        }
    }
    Outcome finish() {
        out.texts = m.text;
        return out;
    }
};

// How a case reaches the program: by the user's edits of its inputs, or by
// what runs unprompted (two ticks of the pass for the plans and the
// phosphate dose, a mouse press over the pages for the other calculators).
enum class Route { Edits, Unprompted };

// The fields a case edits, starting from empty; the others are design
// texts, set without running anything.
std::set<int> editedFields(ref::Case::Kind kind, Route route) {
    if (route == Route::Unprompted) return {};
    if (kind == ref::Case::Calculators) return {71, 83};
    if (kind == ref::Case::PhosphateDose) return {80};
    return {};
}

// Runs the case on one side, the program's or the reference's.
template <class Side, class Tick, class Activate, class Edit>
Outcome play(Side side, const ref::Case& c, Route route, Tick tick, Activate activate, Edit edit) {
    const std::set<int> edited = editedFields(c.kind, route);
    for (const auto& [field, t] : c.inputs)
        if (!edited.count(field)) side.setInitial(field, t);
    if (route == Route::Edits) {
        for (const auto& [field, t] : c.inputs)
            if (edited.count(field)) side.run([&] { edit(field, t); });
    } else if (c.kind == ref::Case::Calculators) {
        side.run(activate);
    } else {
        side.run(tick);
        side.run(tick);
    }
    return side.finish();
}

Outcome runProgram(const ref::Case& c, Route route) {
    struct P : Program {
        using Program::Program;
        void setInitial(int field, const std::u16string& t) { f.setInitial(zel::Field(field), t); }
    } p(c.sep);
    return play<P&>(
        p, c, route, [&] { zel::Timer1Timer(p.f); }, [&] { zel::RzPageControl1MouseActivate(p.f); },
        [&](int field, const std::u16string& t) { p.f.edited(zel::Field(field), t); });
}

using StoredObserver = std::function<void(const ref::Quantity&, const mpq_class&)>;

Outcome runReference(const ref::Case& c, Route route, StoredObserver onStored = {}) {
    struct R : Reference {
        using Reference::Reference;
        void setInitial(int field, const std::u16string& t) { m.text[field] = t; }
    } r(c.sep);
    r.m.onStored = std::move(onStored);
    return play<R&>(
        r, c, route, [&] { r.m.recalculationPass(); }, [&] { r.m.pageActivation(); },
        [&](int field, const std::u16string& t) { r.m.write(field, t); });
}

QString describe(const ref::Case& c) {
    QStringList parts;
    for (const auto& [field, t] : c.inputs)
        parts << QStringLiteral("Edit%1=\"%2\"").arg(field).arg(QString::fromStdU16String(t));
    return parts.join(QLatin1Char(' '));
}

// The first difference between two outcomes, or an empty text.
QString difference(const Outcome& program, const Outcome& reference) {
    if (program.errors != reference.errors) {
        QStringList a, b;
        for (const auto& e : program.errors) a << QString::fromStdU16String(e);
        for (const auto& e : reference.errors) b << QString::fromStdU16String(e);
        return QStringLiteral("errors [%1], reference [%2]").arg(a.join("; "), b.join("; "));
    }
    for (int i = 1; i < 150; ++i)
        if (program.texts[i] != reference.texts[i])
            return QStringLiteral("Edit%1 \"%2\", reference \"%3\"")
                .arg(i)
                .arg(QString::fromStdU16String(program.texts[i]),
                     QString::fromStdU16String(reference.texts[i]));
    return {};
}

// How close a stored result came to a half-way point of its rounding, in
// units of the last place of the double.
bool nearHalfway(const ref::Quantity& q, const mpq_class& stored) {
    if (q.places == 0 || sgn(stored) == 0) return false;
    const mpq_class scaled = stored * ref::powerOfTen(q.places);
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    const mpq_class h = (mpq_class(whole) + mpq_class(1, 2)) * ref::powerOfTen(-q.places);
    // The last place of the double: 2^(exponent - 52).
    const double d = std::fabs(stored.get_d());
    const mpq_class ulp(std::ldexp(1.0, std::ilogb(d) - 52));
    return abs(stored - h) <= 4 * ulp;
}

struct Tally {
    int cases = 0, withError = 0, targeted = 0, nearHalfway = 0;
};

// Compares every case of one kind both ways and reports the first few
// mismatches with their inputs.
void compareAll(ref::Case::Kind kind, int count, unsigned long long seed, Route route) {
    Tally tally;
    QStringList failures;
    int mismatches = 0;
    for (const ref::Case& c : ref::generateCases(kind, count, seed)) {
        ++tally.cases;
        std::map<const ref::Quantity*, mpq_class> lastStored;
        const Outcome expected = runReference(
            c, route, [&](const ref::Quantity& q, const mpq_class& d) { lastStored[&q] = d; });
        if (!expected.errors.empty()) ++tally.withError;
        for (const ref::Quantity* q : c.targeted) {
            ++tally.targeted;
            if (lastStored.count(q) && nearHalfway(*q, lastStored[q])) ++tally.nearHalfway;
        }
        const QString diff = difference(runProgram(c, route), expected);
        if (diff.isEmpty()) continue;
        if (++mismatches <= 10) failures << describe(c) + QStringLiteral(": ") + diff;
    }
    if (mismatches > 0)
        QFAIL(qPrintable(QStringLiteral("%1 of %2 cases differ from the reference, first:\n  ")
                             .arg(mismatches)
                             .arg(tally.cases) +
                         failures.join(QStringLiteral("\n  "))));
    qInfo(
        "%d cases (%d meet an error), %d results aimed at a half-way point, %d of them stored "
        "within 4 units of the last place of one",
        tally.cases, tally.withError, tally.targeted, tally.nearHalfway);
}

}  // namespace

class ReferenceTest : public QObject {
    Q_OBJECT
  private slots:
    // The reference itself against the figures the rules give.
    void referenceConvertsAndShows_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const std::pair<const char*, const char*> rows[] = {
            {" 12 ", "12"},
            {"+3", "3"},
            {"-2,5", "-2,5"},
            {"3,", "3"},
            {",5", "0,5"},
            {",", "0"},
            {"-,", "0"},
            {"3e2", "300"},
            {"3E2", "300"},
            {"3e", "3"},
            {"3e+", "3"},
            {"1e-400", "0"},
            {"1e400", "Floating point overflow"},
            {" ", "' ' is not a valid floating point value"},
            {"1 2", "'1 2' is not a valid floating point value"},
            {"1,2,3", "'1,2,3' is not a valid floating point value"},
            {"1.5", "'1.5' is not a valid floating point value"},
            {"1 000", "'1 000' is not a valid floating point value"},
            {"12a", "'12a' is not a valid floating point value"},
            {"1e5000", "'1e5000' is not a valid floating point value"},
            {"\t5", "'\t5' is not a valid floating point value"},
            // Number display, from values typed as texts.
            {"2", "2"},
            {"1500", "1500"},
            {"12,3", "12,3"},
            {"-1,5", "-1,5"},
            {"0,1", "0,1"},
            {"0,05", "0,05"},
            {"0,0001", "0,0001"},
            {"-0", "0"},
            {"999999999999999", "999999999999999"},
            {"123456789012345,67", "123456789012346"},
            {"1e15", "1E15"},
            {"0,000015", "1,5E-5"},
            {"0,00001", "1E-5"}};
        for (auto [text, shown] : rows) QTest::newRow(text) << text << shown;
    }
    void referenceConvertsAndShows() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        std::u16string got;
        try {
            got = ref::display(ref::convertAndStore(text.toStdU16String(), u','), u',');
        } catch (const ref::Failure& f) {
            got = f.message;
        }
        QCOMPARE(QString::fromStdU16String(got), shown);
    }

    void referenceRounds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("shown");
        const std::tuple<const char*, int, const char*> rows[] = {
            {"0,125", 2, "0,12"}, {"0,375", 2, "0,38"},
            {"0,625", 2, "0,62"}, {"2,675", 2, "2,67"},
            {"1,005", 2, "1"},    {"0,005", 2, "0,01"},
            {"0,025", 2, "0,03"}, {"1e17", 2, "Invalid floating point operation"}};
        for (auto [text, places, shown] : rows) QTest::newRow(text) << text << places << shown;
    }
    void referenceRounds() {
        QFETCH(QString, text);
        QFETCH(int, places);
        QFETCH(QString, shown);
        std::u16string got;
        try {
            got = ref::display(
                ref::roundPlaces(ref::convertAndStore(text.toStdU16String(), u','), places), u',');
        } catch (const ref::Failure& f) {
            got = f.message;
        }
        QCOMPARE(QString::fromStdU16String(got), shown);
    }

    // The worked examples of the plans and calculators, run on the model.
    void referenceWorkedExamples_data() {
        QTest::addColumn<QString>("inputs");  // "field=text;..."
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("shown");
        const QString plan = "1=100;2=8;3=0,6;4=0,1;5=0,1";
        const std::pair<int, const char*> defaults[] = {
            {26, "1"},       {104, "0,5"},    {60, "2,667"},   {139, "1,333"},  {33, "0,99"},
            {111, "0,49"},   {61, "0,2"},     {140, "0,1"},    {41, "0,5"},     {118, "0,25"},
            {62, "0,05"},    {142, "0,025"},  {52, "10"},      {130, "10"},     {53, "1,67"},
            {133, "2,5"},    {64, "0,0333"},  {143, "0,05"},   {65, "0,0133"},  {144, "0,02"},
            {66, "0,0018"},  {145, "0,0028"}, {68, "0,0015"},  {146, "0,0023"}, {67, "0,0048"},
            {147, "0,0073"}, {69, "0,0005"},  {148, "0,0008"}, {70, "0,0003"},  {149, "0,0005"}};
        for (auto [field, shown] : defaults)
            QTest::addRow("defaults Edit%d", field) << plan << field << shown;
        QTest::newRow("PO4 1: V1 rise") << "1=100;2=8;3=1;4=0,1;5=0,1" << 61 << "0,3333";
        QTest::newRow("PO4 1: V2 rise") << "1=100;2=8;3=1;4=0,1;5=0,1" << 140 << "0,167";
        QTest::newRow("Micro 1: V1 dose") << "1=100;2=8;3=0,6;4=1;5=0,1" << 53 << "16,67";
        QTest::newRow("Micro 1: V2 Mn") << "1=100;2=8;3=0,6;4=1;5=0,1" << 144 << "0,2";
        QTest::newRow("37 l: V2 NO3 dose") << "1=37;2=8;3=0,6;4=0,1;5=0,1" << 104 << "0,19";
        QTest::newRow("37 l: Antistress") << "1=37;2=8;3=0,6;4=0,1;5=0,1" << 52 << "3,7";
        const QString calc = "71=1;72=13,3;73=0;74=0;76=100;77=100;82=4,5;83=6";
        QTest::newRow("defaults phosphate") << calc << 75 << "4,93";
        QTest::newRow("defaults nitrate") << calc << 78 << "5";
        QTest::newRow("defaults reagent") << calc << 84 << "1,23";
        QTest::newRow("test 1,5 over 1")
            << "71=1;72=13,3;73=1,5;74=0;76=100;77=100;82=4,5;83=6" << 75 << "-2,46";
        QTest::newRow("nitrate 37 l")
            << "71=1;72=13,3;73=0;74=0;76=100;77=37;82=4,5;83=6" << 78 << "1,85";
        QTest::newRow("reagent 10 at 4")
            << "71=1;72=13,3;73=0;74=0;76=100;77=100;82=10;83=4" << 84 << "1,83";
        const std::pair<const char*, const char*> doses[] = {{"10", "1,55"}, {"13", "0,04"},
                                                             {"13,1", "0"},  {"20", "-1,73"},
                                                             {"1", "60,47"}, {"0,5", "125,94"}};
        for (auto [prop, shown] : doses)
            QTest::addRow("5 ml at 1:%s", prop) << QString("79=5;80=%1").arg(prop) << 81 << shown;
    }
    void referenceWorkedExamples() {
        QFETCH(QString, inputs);
        QFETCH(int, field);
        QFETCH(QString, shown);
        ref::Model m(u',');
        for (const QString& kv : inputs.split(';')) {
            const auto pair = kv.split('=');
            m.text[pair[0].toInt()] = pair[1].toStdU16String();
        }
        m.recalculationPass();
        m.recalculationPass();
        m.pageActivation();
        QCOMPARE(QString::fromStdU16String(m.text[field]), shown);
    }

    // Disagreements found and left to be mended, each an expected failure.
    void edgeCasesAgree_data() {
        QTest::addColumn<int>("index");
        const auto cases = edgeCases();
        for (std::size_t i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << static_cast<int>(i);
    }
    void edgeCasesAgree() {
        QFETCH(int, index);
        const EdgeCase k = edgeCases()[static_cast<std::size_t>(index)];
        const QString diff =
            difference(runProgram(k.c, Route::Unprompted), runReference(k.c, Route::Unprompted));
        QVERIFY2(diff.isEmpty(), qPrintable(diff.left(300)));
    }

    // The generated cases, through the program's handlers.
    void plansByThePass() { compareAll(ref::Case::Plan, kPlanCases, kSeed, Route::Unprompted); }
    void calculatorsByPageActivation() {
        compareAll(ref::Case::Calculators, kCalculatorCases, kSeed + 1, Route::Unprompted);
    }
    void calculatorsByEdits() {
        compareAll(ref::Case::Calculators, kCalculatorCases, kSeed + 2, Route::Edits);
    }
    void phosphateDoseByEdit() {
        compareAll(ref::Case::PhosphateDose, kPhosphateDoseCases, kSeed + 3, Route::Edits);
    }
    void phosphateDoseByThePass() {
        compareAll(ref::Case::PhosphateDose, kPhosphateDoseCases, kSeed + 4, Route::Unprompted);
    }
};

QTEST_GUILESS_MAIN(ReferenceTest)
#include "reference_test.moc"
