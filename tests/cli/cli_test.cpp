// The command line, run as the built zelcalc executable: the plans and the
// calculators in text and JSON, the separator, empty inputs, errors and exit
// statuses, and that without arguments the window still opens.

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

constexpr char kRu[] = "ru_RU.UTF-8";  // decimal comma
constexpr char kC[] = "C.UTF-8";       // decimal full stop

// status stays -1 when the process hangs or dies by a signal, so ZEL_COMPARE_STATUS then fails
// against any expected status, showing an empty standard error.
struct Run {
    int status = -1;
    QString out, err;
};

// Runs the built executable with LC_ALL and LANG both set to the given locale, so the decimal
// separator comes from it, and with the offscreen platform, so a run that reaches the window needs
// no display.
Run zelcalc(const QStringList& args, const QString& locale) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    env.insert("LANG", locale);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(ZELCALC_PATH, args);
    Run r;
    // Waits at most 10 s; a timeout or a crash returns the Run with status -1 and out and err
    // empty, since neither is read.
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The exit status, with the standard error shown when it differs.
#define ZEL_COMPARE_STATUS(run, expected)                                       \
    QVERIFY2((run).status == (expected),                                        \
             qPrintable(QString("status %1, expected %2; standard error: '%3'") \
                            .arg((run).status)                                  \
                            .arg(expected)                                      \
                            .arg((run).err)))

// name=text pairs of the default example of both plans, comma separator.
const char* const kDefaultPlan[][2] = {
    {"pmpono3", "1"},
    {"pmpono32", "0,5"},
    {"pmppo4", "0,99"},
    {"pmppo42", "0,49"},
    {"pmf", "0,5"},
    {"pmf2", "0,25"},
    {"zelmicropofe", "1,67"},
    {"zelmicropofe2", "2,5"},
    {"antistress", "10"},
    {"ppmpono3", "2,667"},
    {"ppmpono32", "1,333"},
    {"ppmppo4", "0,2"},
    {"ppmppo42", "0,1"},
    {"pnkmf", "0,05"},
    {"pnkmf2", "0,025"},
    {"pzelmicro", "0,0333"},
    {"pzelmicro2", "0,05"},
    {"pzelmicromn", "0,0133"},
    {"pzelmicromn2", "0,02"},
    {"pzelmicrozn", "0,0018"},
    {"pzelmicrozn2", "0,0028"},
    {"pzelmicrobm", "0,0015"},
    {"pzelmicrobm2", "0,0023"},
    {"pzelmicrobb", "0,0048"},
    {"pzelmicrobb2", "0,0073"},
    {"pzelmicrocu", "0,0005"},
    {"pzelmicrocu2", "0,0008"},
    {"pzelmicromo", "0,0003"},
    {"pzelmicromo2", "0,0005"},
};

// Expected JSON of the default plan, every text with its comma swapped for sep: with '.', "0,99"
// becomes "0.99" and "0,0333" becomes "0.0333".
QJsonObject defaultPlan(QChar sep) {
    QJsonObject o;
    for (const auto& [name, text] : kDefaultPlan) o[name] = QString(text).replace(',', sep);
    return o;
}

// {"a":"1","b":null} from "a=1 b=null"; texts hold no blanks.
QJsonObject pairs(const QString& list) {
    QJsonObject o;
    for (const QString& pair : list.split(' ', Qt::SkipEmptyParts)) {
        // section('=', 1) keeps everything after the first '=', so a text that holds '=' stays
        // whole; the word null becomes a JSON null, the value of a quantity that has no value.
        const QString name = pair.section('=', 0, 0), text = pair.section('=', 1);
        o[name] = text == "null" ? QJsonValue() : QJsonValue(text);
    }
    return o;
}

// The nitrate mode (the default) shows the Macro NO3 row, the phosphate mode
// the Macro PO4 row, the separate mode both under their N+К and P+К captions.
const char kDefaultPlanText[] = R"(Вариант 1
                       Пн    Вт    Ср    Чт    Пт    Сб        Вс   Повышение, мг/л
ZEL Macro, по NO3, ml        1           1           Контроль  1    2,667
ZEL Fe+Mn, по Fe                   0,5                         0,5  0,05
ZEL Antistress                                                 10
ZEL Micro по Fe        1,67        1,67        1,67                 0,0333
Micro по Mn                                                         0,0133
Micro по Zn                                                         0,0018
Micro по В < kH4                                                    0,0015
Micro по B > kH4                                                    0,0048
Micro по Cu                                                         0,0005
Micro по Mo                                                         0,0003

Вариант 2
                       Пн    Вт    Ср    Чт    Пт    Сб        Вс   Повышение, мг/л
ZEL Macro, по NO3, ml  0,5   0,5   0,5   0,5   0,5   Контроль  0,5  1,333
ZEL Fe+Mn, по Fe       0,25  0,25        0,25  0,25                 0,025
ZEL Antistress                                                 10
ZEL Micro по Fe                    2,5                         2,5  0,05
Micro по Mn                                                         0,02
Micro по Zn                                                         0,0028
Micro по В < kH4                                                    0,0023
Micro по B > kH4                                                    0,0073
Micro по Cu                                                         0,0008
Micro по Mo                                                         0,0005
)";

// Each column is as wide as its widest cell plus two blanks: "ZEL Macro, по PO4 ml" has 20
// characters against 21 for the NO3 caption, so the header starts with 22 blanks here and 23 in
// the default grid, and Вс widens by one for "0,99".
const char kPhosphatePlanText[] = R"(Вариант 1
                      Пн    Вт    Ср    Чт    Пт    Сб        Вс    Повышение, мг/л
ZEL Macro, по PO4 ml        0,99        0,99        Контроль  0,99  0,2
ZEL Fe+Mn, по Fe                  0,5                         0,5   0,05
ZEL Antistress                                                10
ZEL Micro по Fe       1,67        1,67        1,67                  0,0333
Micro по Mn                                                         0,0133
Micro по Zn                                                         0,0018
Micro по В < kH4                                                    0,0015
Micro по B > kH4                                                    0,0048
Micro по Cu                                                         0,0005
Micro по Mo                                                         0,0003

Вариант 2
                      Пн    Вт    Ср    Чт    Пт    Сб        Вс    Повышение, мг/л
ZEL Macro, по PO4 ml  0,49  0,49  0,49  0,49  0,49  Контроль  0,49  0,1
ZEL Fe+Mn, по Fe      0,25  0,25        0,25  0,25                  0,025
ZEL Antistress                                                10
ZEL Micro по Fe                   2,5                         2,5   0,05
Micro по Mn                                                         0,02
Micro по Zn                                                         0,0028
Micro по В < kH4                                                    0,0023
Micro по B > kH4                                                    0,0073
Micro по Cu                                                         0,0008
Micro по Mo                                                         0,0005
)";

// Both Macro rows appear under their N+К and P+К captions; the longest first-column label is now
// 16 characters wide ("ZEL Fe+Mn, по Fe", "Zel Macro N+К ml"), so the header starts with 18
// blanks.
const char kSeparatePlanText[] = R"(Вариант 1
                  Пн    Вт    Ср    Чт    Пт    Сб        Вс    Повышение, мг/л
Zel Macro N+К ml        1           1           Контроль  1     2,667
Zel Macro P+К ml        0,99        0,99        Контроль  0,99  0,2
ZEL Fe+Mn, по Fe              0,5                         0,5   0,05
ZEL Antistress                                            10
ZEL Micro по Fe   1,67        1,67        1,67                  0,0333
Micro по Mn                                                     0,0133
Micro по Zn                                                     0,0018
Micro по В < kH4                                                0,0015
Micro по B > kH4                                                0,0048
Micro по Cu                                                     0,0005
Micro по Mo                                                     0,0003

Вариант 2
                  Пн    Вт    Ср    Чт    Пт    Сб        Вс    Повышение, мг/л
Zel Macro N+К ml  0,5   0,5   0,5   0,5   0,5   Контроль  0,5   1,333
Zel Macro P+К ml  0,49  0,49  0,49  0,49  0,49  Контроль  0,49  0,1
ZEL Fe+Mn, по Fe  0,25  0,25        0,25  0,25                  0,025
ZEL Antistress                                            10
ZEL Micro по Fe               2,5                         2,5   0,05
Micro по Mn                                                     0,02
Micro по Zn                                                     0,0028
Micro по В < kH4                                                0,0023
Micro по B > kH4                                                0,0073
Micro по Cu                                                     0,0008
Micro по Mo                                                     0,0005
)";

// Volume 0 and no NO3 target: the NO3 row shows "нет", the other doses 0,
// every rise "нет" (a rise for no volume has no value).
const char kZeroVolumePlanText[] = R"(Вариант 1
                       Пн   Вт   Ср   Чт   Пт   Сб        Вс   Повышение, мг/л
ZEL Macro, по NO3, ml       нет       нет       Контроль  нет  нет
ZEL Fe+Mn, по Fe                 0                        0    нет
ZEL Antistress                                            0
ZEL Micro по Fe        0         0         0                   нет
Micro по Mn                                                    нет
Micro по Zn                                                    нет
Micro по В < kH4                                               нет
Micro по B > kH4                                               нет
Micro по Cu                                                    нет
Micro по Mo                                                    нет

Вариант 2
                       Пн   Вт   Ср   Чт   Пт   Сб        Вс   Повышение, мг/л
ZEL Macro, по NO3, ml  нет  нет  нет  нет  нет  Контроль  нет  нет
ZEL Fe+Mn, по Fe       0    0         0    0                   нет
ZEL Antistress                                            0
ZEL Micro по Fe                  0                        0    нет
Micro по Mn                                                    нет
Micro по Zn                                                    нет
Micro по В < kH4                                               нет
Micro по B > kH4                                               нет
Micro по Cu                                                    нет
Micro по Mo                                                    нет
)";

}  // namespace

class CliTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row runs one command with --json and lists the quantities it must print; where whole is
    // false, the output may also hold names the row does not mention.
    void json_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QJsonObject>("expected");
        QTest::addColumn<bool>("whole");  // the output has exactly these names

        // The design example under each locale: the same numbers, only the separator differs, and
        // with whole set no quantity may be missing or extra.
        QTest::newRow("default plan, comma locale")
            << QStringList{"plan", "--json"} << kRu << defaultPlan(',') << true;
        QTest::newRow("default plan, full-stop locale")
            << QStringList{"plan", "--json"} << kC << defaultPlan('.') << true;
        // Giving the design texts themselves must change nothing; the last option uses the
        // --name=value form, so both spellings are read.
        QTest::newRow("design texts given explicitly = default plan")
            << QStringList{"plan",  "--json", "--volume",   "100", "--no3",        "8",
                           "--po4", "0,6",    "--micro-fe", "0,1", "--femn-fe=0,1"}
            << kRu << defaultPlan(',') << true;

        // JSON keeps every quantity whatever the mode, while the text grid drops the Macro row the
        // mode does not use.
        QTest::newRow("JSON keeps every quantity in the phosphate mode")
            << QStringList{"plan", "--json", "--mode", "phosphate"} << kRu << defaultPlan(',')
            << true;
        // Doses scale with the volume and rises do not: at 37 l instead of 100, pmpono3 1 becomes
        // 0,37, pmpono32 0,5 becomes 0,19 and antistress 10 becomes 3,7, while ppmpono3 stays
        // 2,667.
        QTest::newRow("custom plan 37 l")
            << QStringList{"plan", "--json", "--volume", "37"} << kRu
            << pairs("pmpono3=0,37 pmpono32=0,19 ppmpono3=2,667 ppmpono32=1,333 antistress=3,7")
            << false;
        // A PO4 target of 1 instead of 0,6 lifts the PO4 rise from 0,2 to 0,3333, and a Micro Fe
        // target of 1 instead of 0,1 makes the Micro doses and the Mn rise about ten times larger;
        // pmpono3 stays 1, as NO3 is untouched.
        QTest::newRow("custom plan PO4 1, Micro Fe 1")
            << QStringList{"plan", "--json", "--po4", "1", "--micro-fe", "1"} << kRu
            << pairs(
                   "ppmppo4=0,3333 ppmppo42=0,167 zelmicropofe=16,67 zelmicropofe2=25 "
                   "pzelmicromn=0,1333 pzelmicromn2=0,2 pmpono3=1")
            << false;
        QTest::newRow("custom plan, full-stop locale")
            << QStringList{"plan", "--json", "--po4", "1", "--micro-fe", "1"} << kC
            << pairs("ppmppo4=0.3333 ppmppo42=0.167 zelmicropofe=16.67") << false;
        // A target of 0 is a value: doses and rises are 0, not null as for an empty text.
        QTest::newRow("target 0 gives 0 doses and rises")
            << QStringList{"plan", "--json", "--no3", "0"} << kRu
            << pairs("pmpono3=0 pmpono32=0 ppmpono3=0 ppmpono32=0") << false;

        // An empty text is no value: only the quantities that depend on it become null, and the
        // other rows keep their default numbers.
        QTest::newRow("empty NO3: its row has no value, the others do")
            << QStringList{"plan", "--json", "--no3", ""} << kRu
            << pairs(
                   "pmpono3=null pmpono32=null ppmpono3=null ppmpono32=null pmppo4=0,99 "
                   "antistress=10 pzelmicro=0,0333")
            << false;
        QTest::newRow("empty PO4")
            << QStringList{"plan", "--json", "--po4", ""} << kRu
            << pairs("pmppo4=null pmppo42=null ppmppo4=null ppmppo42=null pmpono3=1") << false;
        QTest::newRow("empty Micro Fe: Micro and trace rows")
            << QStringList{"plan", "--json", "--micro-fe", ""} << kRu
            << pairs(
                   "zelmicropofe=null zelmicropofe2=null pzelmicro2=null pzelmicrobb=null "
                   "pzelmicromo2=null pnkmf=0,05")
            << false;
        QTest::newRow("empty Fe+Mn Fe")
            << QStringList{"plan", "--json", "--femn-fe", ""} << kRu
            << pairs("pmf=null pmf2=null pnkmf=null pnkmf2=null antistress=10") << false;
        // The volume is part of every dose and every rise, so leaving it empty leaves even
        // Antistress without a value.
        QTest::newRow("empty volume: nothing, not even Antistress")
            << QStringList{"plan", "--json", "--volume", ""} << kRu
            << pairs(
                   "pmpono3=null pmppo42=null pmf=null zelmicropofe2=null antistress=null "
                   "ppmpono3=null pzelmicromo2=null")
            << false;
        // A zero volume gives zero doses, but each rise is null, since a rise for no volume has no
        // value.
        QTest::newRow("volume 0: doses 0, rises no value")
            << QStringList{"plan", "--json", "--volume", "0"} << kRu
            << pairs("pmpono3=0 pmf2=0 antistress=0 ppmpono3=null pnkmf2=null pzelmicrobm=null")
            << false;
        // "00" is read as the number zero, not refused as a malformed text.
        QTest::newRow("volume 00 is a zero volume too")
            << QStringList{"plan", "--json", "--volume", "00"} << kRu
            << pairs("zelmicropofe=0 ppmppo4=null pzelmicromo2=null") << false;

        // An explicit separator wins over the locale's, in both directions, and the numbers stay
        // those of the design plan.
        QTest::newRow("separator . under a comma locale")
            << QStringList{"plan", "--json", "--separator", "."} << kRu << defaultPlan('.') << true;
        QTest::newRow("separator , under a full-stop locale")
            << QStringList{"plan", "--json", "--separator=,"} << kC << defaultPlan(',') << true;
        // The separator is read in the inputs too: "10;0" is ten litres, and the result 1;83
        // matches the 1,83 that "10" gives under a comma locale further down.
        QTest::newRow("separator reads the inputs too")
            << QStringList{"remineral", "--json", "--separator", ";",
                           "--water",   "10;0",   "--hardness",  "4"}
            << kC << pairs("khrez=1;83") << true;
        // A quote as separator has to be escaped inside the JSON string; after parsing, the texts
        // read 3"7 and 0"37.
        QTest::newRow("a quote as separator stays valid JSON")
            << QStringList{"plan", "--json", "--separator", "\"", "--volume", "37"} << kC
            << pairs("antistress=3\"7 pmpono3=0\"37") << false;

        // The correct command prints two amounts, a PO4 one and an NO3 one; each input nulls or
        // changes only its own result in the rows that follow.
        QTest::newRow("correct: defaults 4,93 and 5")
            << QStringList{"correct", "--json"} << kRu << pairs("po4rez=4,93 no3rez=5") << true;
        // A test result above the target gives a negative amount, printed with its minus sign.
        QTest::newRow("correct: test above the target is negative")
            << QStringList{"correct", "--json", "--po4-test", "1,5"} << kRu
            << pairs("po4rez=-2,46 no3rez=5") << true;
        // The NO3 amount scales with its own volume: 5 at the default becomes 1,85 at 37.
        QTest::newRow("correct: NO3 in 37 l")
            << QStringList{"correct", "--json", "--no3-volume", "37"} << kRu
            << pairs("po4rez=4,93 no3rez=1,85") << true;
        QTest::newRow("correct: empty PO4 volume leaves NO3 alone")
            << QStringList{"correct", "--json", "--po4-volume", ""} << kRu
            << pairs("po4rez=null no3rez=5") << true;
        QTest::newRow("correct: empty NO3 test")
            << QStringList{"correct", "--json", "--no3-test", ""} << kRu
            << pairs("po4rez=4,93 no3rez=null") << true;
        QTest::newRow("correct: volume 0 gives 0")
            << QStringList{"correct", "--json", "--po4-volume", "0"} << kRu
            << pairs("po4rez=0 no3rez=5") << true;

        // The phosphate amount falls as the proportion grows: 1,55 by default, 0,04 at 13, 0 at
        // 13,1 and below zero at 20.
        QTest::newRow("phosphate: defaults 1,55")
            << QStringList{"phosphate", "--json"} << kRu << pairs("dopvnes=1,55") << true;
        QTest::newRow("phosphate: 1:13 -> 0,04")
            << QStringList{"phosphate", "--json", "--proportion", "13"} << kRu
            << pairs("dopvnes=0,04") << true;
        // The amount here rounds to zero from below and must print as 0, with no minus sign.
        QTest::newRow("phosphate: 1:13,1 -> 0 without minus")
            << QStringList{"phosphate", "--json", "--proportion", "13,1"} << kRu
            << pairs("dopvnes=0") << true;
        QTest::newRow("phosphate: 1:20 -> -1,73")
            << QStringList{"phosphate", "--json", "--proportion", "20"} << kRu
            << pairs("dopvnes=-1,73") << true;
        QTest::newRow("phosphate: 1:1 -> 60,47")
            << QStringList{"phosphate", "--json", "--proportion", "1"} << kRu
            << pairs("dopvnes=60,47") << true;
        QTest::newRow("phosphate: 1:0,5 -> 125,94")
            << QStringList{"phosphate", "--json", "--proportion", "0,5"} << kRu
            << pairs("dopvnes=125,94") << true;
        QTest::newRow("phosphate: full stop 1:13.1")
            << QStringList{"phosphate", "--json", "--proportion", "13.1"} << kC
            << pairs("dopvnes=0") << true;
        // For both inputs the text "0" gives no amount; for the proportion "0," and "0,0" do too,
        // while a volume of "0,0" gives 0.
        QTest::newRow("phosphate: proportion text 0")
            << QStringList{"phosphate", "--json", "--proportion", "0"} << kRu
            << pairs("dopvnes=null") << true;
        QTest::newRow("phosphate: volume text 0")
            << QStringList{"phosphate", "--json", "--macro-ml", "0"} << kRu << pairs("dopvnes=null")
            << true;
        QTest::newRow("phosphate: proportion 0, is no amount, no error")
            << QStringList{"phosphate", "--json", "--proportion", "0,"} << kRu
            << pairs("dopvnes=null") << true;
        QTest::newRow("phosphate: proportion 0,0 is no amount")
            << QStringList{"phosphate", "--json", "--proportion", "0,0"} << kRu
            << pairs("dopvnes=null") << true;
        QTest::newRow("phosphate: volume 0,0 gives 0")
            << QStringList{"phosphate", "--json", "--macro-ml", "0,0"} << kRu << pairs("dopvnes=0")
            << true;
        QTest::newRow("phosphate: empty proportion")
            << QStringList{"phosphate", "--json", "--proportion", ""} << kRu
            << pairs("dopvnes=null") << true;

        // Remineral prints one amount; 1,23 by default and 1,83 for 10 of water at hardness 4.
        QTest::newRow("remineral: defaults 1,23")
            << QStringList{"remineral", "--json"} << kRu << pairs("khrez=1,23") << true;
        QTest::newRow("remineral: defaults, full stop 1.23")
            << QStringList{"remineral", "--json"} << kC << pairs("khrez=1.23") << true;
        QTest::newRow("remineral: 10 at 4 -> 1,83")
            << QStringList{"remineral", "--json", "--water", "10", "--hardness", "4"} << kRu
            << pairs("khrez=1,83") << true;
        QTest::newRow("remineral: hardness 0 -> 0")
            << QStringList{"remineral", "--json", "--hardness", "0"} << kRu << pairs("khrez=0")
            << true;
        QTest::newRow("remineral: empty water") << QStringList{"remineral", "--json", "--water", ""}
                                                << kRu << pairs("khrez=null") << true;
    }
    // The run must succeed with an empty standard error and print exactly one JSON object on one
    // line.
    void json() {
        QFETCH(QStringList, args);
        QFETCH(QString, locale);
        QFETCH(QJsonObject, expected);
        QFETCH(bool, whole);
        const Run r = zelcalc(args, locale);
        ZEL_COMPARE_STATUS(r, 0);
        QCOMPARE(r.err, QString());
        // One object on one line, nothing else.
        QVERIFY2(r.out.endsWith("}\n") && r.out.count('\n') == 1, qPrintable(r.out));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
        QVERIFY2(doc.isObject(), qPrintable(error.errorString()));
        // The object earlier versions wrote, before what scripts read now.
        QJsonObject got = doc.object();
        // quantities must be present but is not compared here; with it and plan removed, the flat
        // name-to-text pairs are what the rows describe.
        QVERIFY(got.contains("quantities"));
        got.remove("quantities");
        got.remove("plan");
        // Only for whole rows must the names match exactly; keys() lists them sorted, so their
        // order in the output does not matter.
        if (whole) QCOMPARE(got.keys(), expected.keys());
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            QVERIFY2(got.contains(it.key()), qPrintable(it.key()));
            // QJsonValue equality compares type and value, so a null must be a JSON null and a
            // number must be a string with the expected separator.
            QCOMPARE(got[it.key()], it.value());
        }
    }

    void text_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default plan grid")
            << QStringList{"plan"} << kRu << QString::fromUtf8(kDefaultPlanText);
        // The full-stop grid is the comma grid with every comma between two digits replaced: "0,5"
        // becomes "0.5", while the comma in "ZEL Macro, по NO3" is followed by a blank and stays;
        // the column widths do not change.
        QTest::newRow("default plan grid, full stop")
            << QStringList{"plan"} << kC
            << QString::fromUtf8(kDefaultPlanText)
                   .replace(QRegularExpression("(\\d),(\\d)"), "\\1.\\2");
        QTest::newRow("phosphate mode shows the Macro PO4 row")
            << QStringList{"plan", "--mode", "phosphate"} << kRu
            << QString::fromUtf8(kPhosphatePlanText);
        QTest::newRow("separate mode shows both Macro rows, renamed")
            << QStringList{"plan", "--mode=separate"} << kRu
            << QString::fromUtf8(kSeparatePlanText);
        QTest::newRow("nitrate mode given = default") << QStringList{"plan", "--mode", "nitrate"}
                                                      << kRu << QString::fromUtf8(kDefaultPlanText);
        // Zero volume and an empty NO3 target together: the NO3 cells show "нет", the other doses
        // 0, and every rise "нет".
        QTest::newRow("zero volume, empty NO3: нет cells")
            << QStringList{"plan", "--volume", "0", "--no3", ""} << kRu
            << QString::fromUtf8(kZeroVolumePlanText);
        QTest::newRow("correct defaults") << QStringList{"correct"} << kRu
                                          << QString::fromUtf8(
                                                 "Необходимо внести фосфата, мл: 4,93\n"
                                                 "Необходимо внести нитрата, мл: 5\n");
        // In the text output a missing value reads "нет данных", where JSON writes null.
        QTest::newRow("correct, empty PO4 required")
            << QStringList{"correct", "--po4-required", ""} << kRu
            << QString::fromUtf8(
                   "Необходимо внести фосфата, мл: нет данных\n"
                   "Необходимо внести нитрата, мл: 5\n");
        QTest::newRow("phosphate defaults")
            << QStringList{"phosphate"} << kRu
            << QString::fromUtf8("Дополнительно внести фосфата, мл: 1,55\n");
        QTest::newRow("phosphate, proportion 0")
            << QStringList{"phosphate", "--proportion", "0"} << kRu
            << QString::fromUtf8("Дополнительно внести фосфата, мл: нет данных\n");
        QTest::newRow("remineral defaults, full stop")
            << QStringList{"remineral"} << kC
            << QString::fromUtf8("Необходимое количества реактива: 1.23\n");
        QTest::newRow("remineral, empty hardness")
            << QStringList{"remineral", "--hardness", ""} << kRu
            << QString::fromUtf8("Необходимое количества реактива: нет данных\n");
        QTest::newRow("version from the project")
            << QStringList{"--version"} << kC << QString("zelcalc 1.0.0\n");
    }
    // The whole standard output is compared, blanks and the final newline included.
    void text() {
        QFETCH(QStringList, args);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        const Run r = zelcalc(args, locale);
        ZEL_COMPARE_STATUS(r, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, expected);
    }

    // Exit 1: exactly the error box's text on stderr. Exit 2: the problem,
    // then the usage. Nothing on stdout either way.
    void errors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");  // whole text for 1, first line for 2

        // A text that is not a number ends the run with exit 1 and one line naming the option and
        // quoting the text.
        QTest::newRow("bad volume text")
            << QStringList{"plan", "--volume", "abc"} << kRu << 1
            << "--volume: 'abc' is not a valid floating point value.\n";
        QTest::newRow("bad text in JSON mode")
            << QStringList{"plan", "--json", "--micro-fe", "1,2,3"} << kRu << 1
            << "--micro-fe: '1,2,3' is not a valid floating point value.\n";
        // When the separator comes from the locale, a comma under a full stop gets a second line
        // pointing to --separator; the next row shows that with --separator given, no such line is
        // added.
        QTest::newRow("comma text under a full-stop locale")
            << QStringList{"plan", "--po4", "0,6"} << kC << 1
            << "--po4: '0,6' is not a valid floating point value.\n"
               "zelcalc: the decimal separator here is \".\"; --separator , reads a comma\n";
        QTest::newRow("comma text under --separator .")
            << QStringList{"plan", "--separator", ".", "--po4", "0,6"} << kRu << 1
            << "--po4: '0,6' is not a valid floating point value.\n";
        // A lone blank is not an empty text: it gets the plain not-a-number line, while blanks
        // around a number get the cannot-be-typed line further down.
        QTest::newRow("a blank is not empty")
            << QStringList{"remineral", "--water", " "} << kRu << 1
            << "--water: ' ' is not a valid floating point value.\n";
        QTest::newRow("a typo counts even with an empty volume")
            << QStringList{"plan", "--volume", "", "--no3", "8x"} << kRu << 1
            << "--no3: '8x' is not a valid floating point value.\n";
        QTest::newRow("bad phosphate proportion")
            << QStringList{"phosphate", "--proportion", "1 000"} << kRu << 1
            << "--proportion: '1 000' is not a valid floating point value.\n";
        QTest::newRow("bad corrective test, Cyrillic quoted")
            << QStringList{"correct", "--no3-test", "пять"} << kRu << 1
            << QString::fromUtf8("--no3-test: 'пять' is not a valid floating point value.\n");
        // A text beyond the range of a double is refused as an overflow, not as a bad number.
        QTest::newRow("volume beyond double: overflow")
            << QStringList{"plan", "--volume", "1e400"} << kRu << 1
            << "--volume: Floating point overflow.\n";
        // An arithmetic error names the option whose text alone causes it.
        QTest::newRow("amount beyond the rounding range")
            << QStringList{"remineral", "--water", "1" + QString(300, '0')} << kRu << 1
            << "--water: Invalid floating point operation.\n";
        // Twenty-three digits fit in a double but not in the rounding range, so the arithmetic
        // error names --volume.
        QTest::newRow("volume beyond the rounding range")
            << QStringList{"plan", "--volume", "99999999999999999999999"} << kRu << 1
            << "--volume: Invalid floating point operation.\n";
        // --hardness is given first and reads well; the error names --water, whose text alone
        // causes it.
        QTest::newRow("the option that causes it, not the first given")
            << QStringList{"remineral", "--hardness", "4", "--water", "1" + QString(300, '0')} << kC
            << 1 << "--water: Invalid floating point operation.\n";

        // What the window's keystroke filters refuse, the command line
        // refuses: no sign, blank or exponent; whole litres in the volume.
        QTest::newRow("negative volume")
            << QStringList{"plan", "--volume", "-120"} << kRu << 1
            << "--volume: '-120' holds '-', which cannot be typed into that field (whole "
               "litres: digits only).\n";
        // The same refusal as for the volume, but the message names what this field takes: digits
        // and one decimal separator, where the volume takes whole litres.
        QTest::newRow("negative water")
            << QStringList{"remineral", "--water", "-20"} << kRu << 1
            << "--water: '-20' holds '-', which cannot be typed into that field (digits and "
               "one decimal separator only).\n";
        QTest::newRow("negative PO4 volume")
            << QStringList{"correct", "--po4-volume", "-100"} << kRu << 1
            << "--po4-volume: '-100' holds '-', which cannot be typed into that field (digits "
               "and one decimal separator only).\n";
        QTest::newRow("negative test result, JSON")
            << QStringList{"correct", "--json", "--po4-test=-1"} << kC << 1
            << "--po4-test: '-1' holds '-', which cannot be typed into that field (digits and "
               "one decimal separator only).\n";
        QTest::newRow("a plus sign") << QStringList{"phosphate", "--macro-ml", "+5"} << kRu << 1
                                     << "--macro-ml: '+5' holds '+', which cannot be typed into "
                                        "that field (digits and one decimal separator only).\n";
        QTest::newRow("an exponent")
            << QStringList{"remineral", "--water", "1e3"} << kRu << 1
            << "--water: '1e3' holds 'e', which cannot be typed into that field (digits and "
               "one decimal separator only).\n";
        QTest::newRow("blanks around a number")
            << QStringList{"remineral", "--hardness", " 4 "} << kRu << 1
            << "--hardness: ' 4 ' holds ' ', which cannot be typed into that field (digits "
               "and one decimal separator only).\n";
        // A decimal volume is refused for its comma even under a comma locale, since the volume is
        // whole litres.
        QTest::newRow("a decimal volume")
            << QStringList{"plan", "--volume", "100,5"} << kRu << 1
            << "--volume: '100,5' holds ',', which cannot be typed into that field (whole "
               "litres: digits only).\n";

        // Under a decimal comma, a full stop gets a line on the separator.
        QTest::newRow("full stop under a comma locale")
            << QStringList{"remineral", "--hardness", "4.5"} << kRu << 1
            << "--hardness: '4.5' is not a valid floating point value.\n"
               "zelcalc: the decimal separator here is \",\"; --separator . reads a full "
               "stop\n";

        // Every text given is read before anything is computed, in the order
        // given, even where the window would show only "нет данных".
        QTest::newRow("bad text beside an empty volume, correct")
            << QStringList{"correct", "--po4-volume", "", "--po4-test", "abc"} << kRu << 1
            << "--po4-test: 'abc' is not a valid floating point value.\n";
        // The volume is read, and refused, although the proportion text "0" would give no amount
        // anyway.
        QTest::newRow("bad volume beside a proportion text 0")
            << QStringList{"phosphate", "--macro-ml", "abc", "--proportion", "0"} << kRu << 1
            << "--macro-ml: 'abc' is not a valid floating point value.\n";
        // Two bad texts: only the first given is reported.
        QTest::newRow("the first bad text in the order given")
            << QStringList{"remineral", "--hardness", "x", "--water", "y"} << kRu << 1
            << "--hardness: 'x' is not a valid floating point value.\n";
        QTest::newRow("bad text in JSON with an empty volume")
            << QStringList{"plan", "--json", "--micro-fe", "1..", "--volume", ""} << kC << 1
            << "--micro-fe: '1..' is not a valid floating point value.\n";

        // Usage errors exit 2; errors() compares the first line and adds the fixed hint line
        // itself.
        QTest::newRow("unknown command")
            << QStringList{"dose"} << kRu << 2 << "zelcalc: unknown command 'dose'";
        QTest::newRow("option of another command")
            << QStringList{"plan", "--water", "5"} << kRu << 2
            << "zelcalc: unknown option '--water' for 'plan'";
        QTest::newRow("missing value") << QStringList{"plan", "--volume"} << kRu << 2
                                       << "zelcalc: option '--volume' needs a value";
        // An option never takes the next option as its value, here and below for --separator.
        QTest::newRow("missing value before the next option")
            << QStringList{"remineral", "--water", "--hardness", "4"} << kRu << 2
            << "zelcalc: option '--water' needs a value";
        QTest::newRow("missing separator before the next option")
            << QStringList{"correct", "--separator", "--json"} << kRu << 2
            << "zelcalc: option '--separator' needs a value";
        QTest::newRow("missing PDF file name")
            << QStringList{"plan", "--pdf"} << kRu << 2 << "zelcalc: option '--pdf' needs a value";
        QTest::newRow("unknown mode")
            << QStringList{"plan", "--mode", "potassium"} << kRu << 2
            << "zelcalc: option '--mode' takes nitrate, phosphate or separate";
        // Variant 3 is refused while reading the command line, before any plan is built.
        QTest::newRow("variant 3") << QStringList{"plan", "--ics", "--variant", "3"} << kRu << 2
                                   << "zelcalc: option '--variant' takes 1 or 2";
        // A day the calendar lacks is refused with the same message as a date in another order.
        QTest::newRow("a date that does not exist")
            << QStringList{"plan", "--ics", "--start", "2026-02-30"} << kRu << 2
            << "zelcalc: option '--start' takes a date YYYY-MM-DD";
        QTest::newRow("a date in another order")
            << QStringList{"plan", "--ics", "--start", "14.12.2026"} << kRu << 2
            << "zelcalc: option '--start' takes a date YYYY-MM-DD";
        // --variant needs --ics, even beside another format.
        QTest::newRow("variant without a calendar")
            << QStringList{"plan", "--csv", "--variant", "2"} << kRu << 2
            << "zelcalc: option '--variant' goes with '--ics'";
        // --charts needs both --pdf and --tank; each of these two rows leaves out one of them.
        QTest::newRow("charts without a page")
            << QStringList{"plan", "--tank", "Нано", "--charts"} << kRu << 2
            << "zelcalc: option '--charts' goes with '--pdf'";
        QTest::newRow("charts without a tank")
            << QStringList{"plan", "--pdf", "p.pdf", "--charts"} << kRu << 2
            << "zelcalc: option '--charts' goes with '--tank'";
        // One output format at a time.
        QTest::newRow("two formats") << QStringList{"plan", "--csv", "--json"} << kRu << 2
                                     << "zelcalc: options '--csv' and '--json' cannot be combined";
        QTest::newRow("plan formats belong to the plan")
            << QStringList{"remineral", "--csv"} << kRu << 2
            << "zelcalc: unknown option '--csv' for 'remineral'";
        // Two characters and none are both refused with the message the separator rows further
        // down also expect.
        QTest::newRow("separator of two characters")
            << QStringList{"plan", "--separator", ".."} << kRu << 2
            << "zelcalc: option '--separator' takes a single character that no number holds";
        QTest::newRow("empty separator")
            << QStringList{"plan", "--separator", ""} << kRu << 2
            << "zelcalc: option '--separator' takes a single character that no number holds";
        // A flag given a value with = is refused rather than ignored.
        QTest::newRow("flag with a value") << QStringList{"plan", "--json=yes"} << kRu << 2
                                           << "zelcalc: option '--json' takes no value";
        QTest::newRow("stray argument")
            << QStringList{"plan", "100"} << kRu << 2 << "zelcalc: unexpected argument '100'";
        // --json alone gets "no command given", while an option that belongs to a command (the row
        // after next) is unknown without it.
        QTest::newRow("options without a command")
            << QStringList{"--json"} << kRu << 2 << "zelcalc: no command given";
        // A typo is answered, never handed to the window.
        QTest::newRow("--hlep") << QStringList{"--hlep"} << kRu << 2
                                << "zelcalc: unknown option '--hlep'";
        QTest::newRow("a command's option without the command")
            << QStringList{"--volume", "120", "--json"} << kRu << 2
            << "zelcalc: unknown option '--volume'";
        QTest::newRow("an unknown short option")
            << QStringList{"-x"} << kRu << 2 << "zelcalc: unknown option '-x'";
        QTest::newRow("an unknown short option after a command")
            << QStringList{"plan", "-j"} << kRu << 2 << "zelcalc: unknown option '-j' for 'plan'";
        // -style is a toolkit option and needs its value; with it, it still may not share the line
        // with the command line's own options.
        QTest::newRow("a toolkit option without its value")
            << QStringList{"-style"} << kRu << 2 << "zelcalc: option '-style' needs a value";
        QTest::newRow("a toolkit option among the command line's")
            << QStringList{"-style", "Fusion", "--json"} << kRu << 2
            << "zelcalc: option '-style' opens the window and goes with no other option";

        // The tank commands' lines, refused before the tanks' file is read.
        QTest::newRow("tank without its command")
            << QStringList{"tank"} << kRu << 2
            << "zelcalc: 'tank' needs one of: list, show, save, rename, delete";
        // Tank lines are refused while being read, before the tanks' file is read.
        QTest::newRow("a tank command that does not exist")
            << QStringList{"tank", "open", "Нано"} << kRu << 2
            << "zelcalc: unknown command 'tank open'";
        QTest::newRow("tank show without a name") << QStringList{"tank", "show", "--json"} << kRu
                                                  << 2 << "zelcalc: 'tank show' needs NAME";
        QTest::newRow("tank rename with one name") << QStringList{"tank", "rename", "Нано"} << kRu
                                                   << 2 << "zelcalc: 'tank rename' needs NEW";
        QTest::newRow("a name too many") << QStringList{"tank", "delete", "Нано", "Риф"} << kRu << 2
                                         << "zelcalc: unexpected argument 'Риф'";
        QTest::newRow("tank save takes the plan's texts, not its formats")
            << QStringList{"tank", "save", "Нано", "--csv"} << kRu << 2
            << "zelcalc: unknown option '--csv' for 'tank save'";
        QTest::newRow("a tank's mode that does not exist")
            << QStringList{"tank", "save", "Нано", "--mode", "potassium"} << kRu << 2
            << "zelcalc: option '--mode' takes nitrate, phosphate or separate";
        QTest::newRow("--tank is the plan's")
            << QStringList{"correct", "--tank", "Нано"} << kRu << 2
            << "zelcalc: unknown option '--tank' for 'correct'";
        // --tank= and --data= give an empty value, which gets its own message, unlike a missing
        // value.
        QTest::newRow("--tank without a name") << QStringList{"plan", "--tank="} << kRu << 2
                                               << "zelcalc: option '--tank' needs a tank's name";
        QTest::newRow("--data without its file") << QStringList{"tank", "list", "--data"} << kRu
                                                 << 2 << "zelcalc: option '--data' needs a value";
        QTest::newRow("--data alone without its file")
            << QStringList{"--data"} << kRu << 2 << "zelcalc: option '--data' needs a value";
        QTest::newRow("an empty --data before the command")
            << QStringList{"--data=", "tank", "list"} << kRu << 2
            << "zelcalc: option '--data' needs a file name";
        // import needs FILE, or - for standard input; export takes at most one.
        QTest::newRow("import without a file")
            << QStringList{"import", "--replace"} << kRu << 2
            << "zelcalc: 'import' needs FILE (- for standard input)";
        QTest::newRow("export to two files") << QStringList{"export", "a.json", "b.json"} << kRu
                                             << 2 << "zelcalc: unexpected argument 'b.json'";
        QTest::newRow("--replace takes no value")
            << QStringList{"import", "a.json", "--replace=yes"} << kRu << 2
            << "zelcalc: option '--replace' takes no value";
    }
    // Standard output stays empty for every error; exit 1 is compared whole, any other status as
    // the row's line plus the hint line.
    void errors() {
        QFETCH(QStringList, args);
        QFETCH(QString, locale);
        QFETCH(int, status);
        QFETCH(QString, err);
        const Run r = zelcalc(args, locale);
        ZEL_COMPARE_STATUS(r, status);
        QCOMPARE(r.out, QString());
        if (status == 1)
            QCOMPARE(r.err, err);
        else  // one line and where to look, not the whole help
            QCOMPARE(r.err, err + "\nTry 'zelcalc --help'.\n");
    }

    // A separator that a number can hold would change what a text means:
    // with "3" as separator the design text "13,3" of the nitrate target
    // read as 13.3 no longer, and `correct --separator 3` printed 4393.
    void separatorThatANumberHolds_data() {
        // Each row is one separator in bytes; every one must be refused with exit 2, whatever its
        // encoding.
        QTest::addColumn<QByteArray>("separator");
        QTest::newRow("digit 3") << QByteArray("3");
        QTest::newRow("digit 0") << QByteArray("0");
        QTest::newRow("minus") << QByteArray("-");
        QTest::newRow("plus") << QByteArray("+");
        QTest::newRow("exponent e") << QByteArray("e");
        QTest::newRow("exponent E") << QByteArray("E");
        QTest::newRow("blank") << QByteArray(" ");
        QTest::newRow("tab, a control character") << QByteArray("\t");
        QTest::newRow("DEL") << QByteArray("\x7f");
        QTest::newRow("C1 control U+0085") << QByteArray("\xc2\x85");
        QTest::newRow("replacement character") << QByteArray("\xef\xbf\xbd");
        QTest::newRow("a byte that is not UTF-8") << QByteArray("\xff");
    }
    void separatorThatANumberHolds() {
        QFETCH(QByteArray, separator);
        // The bytes go through printf so that any byte reaches zelcalc as it
        // is (QProcess would encode a QString).
        QString octal;
        // Each byte becomes a three-digit octal escape for printf, so "3" is passed as \063 and no
        // byte depends on the shell or on QString encoding.
        for (const char c : separator) octal += QString::asprintf("\\%03o", unsigned(uchar(c)));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", kRu);
        // The executable's path reaches the shell through the environment as "$Z", so it needs no
        // quoting inside the command text.
        env.insert("Z", ZELCALC_PATH);
        p.setProcessEnvironment(env);
        // exec replaces the shell with zelcalc, so the exit code read below is zelcalc's own.
        p.start("/bin/sh", {"-c", "exec \"$Z\" correct --separator \"$(printf '" + octal + "')\""});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        // Only the first line is compared, since exit 2 adds the hint line after it.
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()).section('\n', 0, 0),
                 QString("zelcalc: option '--separator' takes a single character that no "
                         "number holds"));
    }

    // A failed write is an error with exit 1 and leaves no file behind.
    void failedWrites_data() {
        QTest::addColumn<QString>("command");  // run by sh; $Z is zelcalc, $D an empty folder
        QTest::addColumn<QString>("err");      // the first line of stderr
        // /dev/full refuses every write with ENOSPC, so the program must notice the failed write
        // to standard output.
        QTest::newRow("text to a full disk") << "\"$Z\" remineral > /dev/full"
                                             << "zelcalc: cannot write to standard output: No "
                                                "space left on device";
        QTest::newRow("CSV to a full disk")
            << "\"$Z\" plan --csv > /dev/full"
            << "zelcalc: cannot write to standard output: No space left on device";
        QTest::newRow("calendar to a full disk")
            << "\"$Z\" plan --ics > /dev/full"
            << "zelcalc: cannot write to standard output: No space left on device";
        // >&- starts zelcalc with standard output closed, so the write fails with EBADF.
        QTest::newRow("JSON to a closed output")
            << "\"$Z\" phosphate --json >&-"
            << "zelcalc: cannot write to standard output: Bad file descriptor";
        QTest::newRow("help to a full disk")
            << "\"$Z\" --help > /dev/full"
            << "zelcalc: cannot write to standard output: No space left on device";
        // $D in the expected line is replaced by the temporary folder's path in failedWrites().
        QTest::newRow("PDF into a folder that does not exist")
            << "\"$Z\" plan --pdf \"$D/none/plan.pdf\""
            << "zelcalc: cannot write '$D/none/plan.pdf': No such file or directory";
        // The file-size limit makes the write fail half-way, after the
        // temporary file beside the target has taken its first bytes.
        QTest::newRow("PDF cut off half-way")
            << "trap '' XFSZ; ulimit -f 4; \"$Z\" plan --pdf \"$D/plan.pdf\""
            << "zelcalc: cannot write '$D/plan.pdf': ";
    }
    void failedWrites() {
        QFETCH(QString, command);
        QFETCH(QString, err);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", kRu);
        env.insert("Z", ZELCALC_PATH);
        env.insert("D", dir.path());
        p.setProcessEnvironment(env);
        // In the cut-off row, trap '' XFSZ ignores the signal a process gets on passing the ulimit
        // -f size, so the write fails with an error instead of killing zelcalc.
        p.start("/bin/sh", {"-c", command});
        QVERIFY(p.waitForFinished(30000));
        // A normal exit with code 1 means the program reported the failure itself and was not
        // killed by a signal.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QString got = QString::fromUtf8(p.readAllStandardError());
        // Only the start of standard error is compared; for the cut-off PDF the system's reason
        // after the colon is left open.
        QVERIFY2(got.startsWith(QString(err).replace("$D", dir.path())), qPrintable(got));
        // The folder must be empty: no partial target and no temporary file, hidden or not, may be
        // left.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    // A PDF that fails half-way must leave an existing file of the same name untouched.
    void pdfKeepsAnEarlierFileWhenCutOff() {
        QTemporaryDir dir;
        QFile old(dir.filePath("plan.pdf"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier plan");
        old.close();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("Z", ZELCALC_PATH);
        p.setProcessEnvironment(env);
        // The file name is passed as $0 of sh -c, so it needs no quoting inside the command text.
        p.start("/bin/sh",
                {"-c", "trap '' XFSZ; ulimit -f 4; exec \"$Z\" plan --pdf \"$0\"", old.fileName()});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("earlier plan"));
        // Only plan.pdf remains in the folder, with its earlier bytes: the temporary file beside
        // it is gone too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plan.pdf"});
    }

    // -h and -v are --help and --version, with or without a command.
    void shortForms_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("start");
        QTest::newRow("-h") << QStringList{"-h"} << "Usage: zelcalc";
        QTest::newRow("-v") << QStringList{"-v"} << "zelcalc ";
        QTest::newRow("plan -h") << QStringList{"plan", "-h"} << "Usage: zelcalc";
        QTest::newRow("remineral -v") << QStringList{"remineral", "-v"} << "zelcalc ";
    }
    void shortForms() {
        QFETCH(QStringList, args);
        QFETCH(QString, start);
        const Run r = zelcalc(args, kRu);
        ZEL_COMPARE_STATUS(r, 0);
        QCOMPARE(r.err, QString());
        QVERIFY2(r.out.startsWith(start), qPrintable(r.out));
        // The short form must print exactly what the long form prints; the last argument of each
        // row is -h or -v.
        QCOMPARE(r.out, zelcalc({args.last() == "-h" ? "--help" : "--version"}, kRu).out);
    }

    // Without a display (none set, or a platform that does not exist), the
    // window says so in one line and exits 1: never an abort, never a hang.
    void noDisplay_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("platform");  // QT_QPA_PLATFORM, or none
        QTest::addColumn<QString>("reason");
        QTest::newRow("no display at all") << QStringList{} << QString() << "no display";
        QTest::newRow("-session, no display")
            << QStringList{"-session", "1a2b"} << QString() << "no display";
        QTest::newRow("a platform that does not exist") << QStringList{} << "nosuchplatform"
                                                        << "'nosuchplatform' is not available";
        QTest::newRow("-platform that does not exist")
            << QStringList{"-platform", "nosuchplatform"} << QString()
            << "'nosuchplatform' is not available";
    }
    void noDisplay() {
        QFETCH(QStringList, args);
        QFETCH(QString, platform);
        QFETCH(QString, reason);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Every variable Qt could use to find a display or choose a platform is removed, so only
        // the row's own choice is left.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                 "XDG_SESSION_TYPE", "WAYLAND_SOCKET"})
            env.remove(name);
        // A null platform means none set; any other string is put into QT_QPA_PLATFORM.
        if (!platform.isNull()) env.insert("QT_QPA_PLATFORM", platform);
        env.insert("LC_ALL", kC);
        p.setProcessEnvironment(env);
        p.start(ZELCALC_PATH, args);
        // A run that does not end in 30 s is killed, so a hang fails this row instead of blocking
        // the whole test.
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("zelcalc kept running without a display");
        }
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 1);
        // The error is a single line naming the reason and pointing to the help.
        QCOMPARE(err.count('\n'), 1);
        QVERIFY2(err.startsWith("zelcalc: cannot open the window: ") && err.contains(reason) &&
                     err.contains("'zelcalc --help'"),
                 qPrintable(err));
    }

    // Bytes that are not UTF-8 are no digits, and a message quotes them
    // escaped. C0 B6 is an overlong "6", ED A0 80 a surrogate half.
    void bytesThatAreNotUtf8_data() {
        QTest::addColumn<QByteArrayList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("err");
        // Each row names the bytes it passes; exit 1 rows quote them as \xNN escapes after the
        // option's name.
        QTest::newRow("overlong 60")
            << QByteArrayList{"remineral", "--water", "\xc0\xb6\xc0\xb0"} << 1
            << QByteArray("--water: '\\xC0\\xB6\\xC0\\xB0' is not UTF-8 text.\n");
        QTest::newRow("overlong comma in 6,5")
            << QByteArrayList{"remineral", "--water",
                              "6\xc0\xac"
                              "5"}
            << 1 << QByteArray("--water: '6\\xC0\\xAC5' is not UTF-8 text.\n");
        QTest::newRow("overlong full stop in 6.5")
            << QByteArrayList{"remineral", "--separator", ".",
                              "--water=6\xc0\xae"
                              "5"}
            << 1 << QByteArray("--water: '6\\xC0\\xAE5' is not UTF-8 text.\n");
        QTest::newRow("a surrogate half")
            << QByteArrayList{"plan", "--no3", "8\xed\xa0\x80"} << 1
            << QByteArray("--no3: '8\\xED\\xA0\\x80' is not UTF-8 text.\n");
        QTest::newRow("three-byte overlong 0")
            << QByteArrayList{"phosphate", "--proportion", "1\xe0\x80\xb0"} << 1
            << QByteArray("--proportion: '1\\xE0\\x80\\xB0' is not UTF-8 text.\n");
        QTest::newRow("unknown command with a stray byte")
            << QByteArrayList{"dose\xff"} << 2
            << QByteArray("zelcalc: unknown command 'dose\\xFF'\nTry 'zelcalc --help'.\n");
        QTest::newRow("unknown option with an escape character")
            << QByteArrayList{"plan", "--vol\x1b[2Jume"} << 2
            << QByteArray(
                   "zelcalc: unknown option '--vol\\x1B[2Jume' for 'plan'\n"
                   "Try 'zelcalc --help'.\n");
        // Valid UTF-8 in an argument is kept as it is, and only the byte that is not UTF-8 is
        // escaped.
        QTest::newRow("stray argument, Cyrillic kept")
            << QByteArrayList{"plan", "\xd0\xbf\xc0"} << 2
            << QByteArray("zelcalc: unexpected argument '\xd0\xbf\\xC0'\nTry 'zelcalc --help'.\n");
    }
    void bytesThatAreNotUtf8() {
        QFETCH(QByteArrayList, args);
        QFETCH(int, status);
        QFETCH(QByteArray, err);
        // The bytes go through printf so that they reach zelcalc as they
        // are (QProcess would encode a QString).
        QString command = "exec \"$Z\"";
        for (const QByteArray& arg : args) {
            QString octal;
            for (const char c : arg) octal += QString::asprintf("\\%03o", unsigned(uchar(c)));
            // Each argument gets its own "$(printf ...)" inside double quotes, so it stays one
            // argument whatever bytes it holds.
            command += " \"$(printf '" + octal + "')\"";
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", kRu);
        env.insert("Z", ZELCALC_PATH);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start("/bin/sh", {"-c", command});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        // Standard error is compared as raw bytes, so the escapes and the kept UTF-8 are checked
        // exactly.
        QCOMPARE(p.readAllStandardError(), err);
        QCOMPARE(p.exitCode(), status);
    }

    // The plan's help is read with the comma locale, so its design texts show the comma.
    void help() {
        const Run r = zelcalc({"plan", "--help"}, kRu);
        ZEL_COMPARE_STATUS(r, 0);
        QCOMPARE(r.err, QString());
        QVERIFY(r.out.startsWith("Usage: zelcalc"));
        // Design texts listed with the separator in force.
        QVERIFY2(r.out.contains("(0,6)") && r.out.contains("--femn-fe T"), qPrintable(r.out));
        // Every option of the plan's formats is listed.
        for (const char* option : {"--mode nitrate|phosphate|separate", "--csv", "--ics",
                                   "--variant 1|2", "--start YYYY-MM-DD", "--pdf FILE"})
            QVERIFY2(r.out.contains(option), option);
        // What each command's numbers mean, for a user without the window.
        for (const char* meaning : {"What the results mean:", "    plan: ", "    correct: ",
                                    "    phosphate: ", "    remineral: ", "control day", "raises"})
            QVERIFY2(r.out.contains(meaning), meaning);
        // The tank commands, each with its arguments, and the tanks' file.
        for (const char* command :
             {"\n  tank list  ", "\n  tank show NAME  ", "\n  tank save NAME  ",
              "\n  tank rename OLD NEW  ", "\n  tank delete NAME  ", "\n  export [FILE|-]  ",
              "\n  import FILE|-  ", "\n    --tank NAME  ", "\n  --data FILE  "})
            QVERIFY2(r.out.contains(command), command);
        // It ends with three examples, each a command line that works.
        const QStringList lines = r.out.trimmed().split('\n');
        // The help's last four lines are the heading and three examples.
        QCOMPARE(lines[lines.size() - 4], QString("Examples:"));
        for (int i = lines.size() - 3; i < lines.size(); ++i) {
            QVERIFY2(lines[i].startsWith("    zelcalc "), qPrintable(lines[i]));
            // Anything after a '|' or a '>' is cut off, so a pipe or a redirection in an example
            // is not passed as arguments; the words left, without the leading zelcalc, are run as
            // they stand.
            QStringList args =
                lines[i].section('|', 0, 0).section('>', 0, 0).simplified().split(' ');
            args.removeFirst();
            const Run example = zelcalc(args, kRu);
            // Each example must exit 0 and print something.
            QVERIFY2(example.status == 0 && !example.out.isEmpty(), qPrintable(example.err));
        }
    }

    // Without arguments, and with the toolkit's own arguments (a desktop
    // restoring its session, a style, a platform, a display), the window
    // opens and keeps running instead of the command line answering.
    void theWindowOpens_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no arguments") << QStringList{};
        QTest::newRow("-session restored by the desktop")
            << QStringList{"-session", "10d2a6b7c8000170412345600000012340000"};
        QTest::newRow("-style Fusion") << QStringList{"-style", "Fusion"};
        QTest::newRow("--style=Fusion") << QStringList{"--style=Fusion"};
        QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen"};
        QTest::newRow("-display :1") << QStringList{"-display", ":1"};
        QTest::newRow("-reverse -qwindowtitle") << QStringList{"-reverse", "-qwindowtitle", "x"};
        // The tanks' file the window keeps them in ($D: an empty folder,
        // which opening the window leaves empty).
        QTest::newRow("--data FILE") << QStringList{"--data", "$D/zelcalc.db"};
        QTest::newRow("--data=FILE with -style")
            << QStringList{"-style", "Fusion", "--data=$D/t.db"};
    }
    void theWindowOpens() {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // $D in a row's arguments becomes the path of this row's empty folder.
        args.replaceInStrings("$D", dir.path());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LC_ALL", kRu);
        p.setProcessEnvironment(env);
        p.start(ZELCALC_PATH, args);
        QVERIFY(p.waitForStarted());
        // Still running after 1,5 s counts as the window open; an early exit fails the row with
        // its standard error shown.
        QVERIFY2(!p.waitForFinished(1500), p.readAllStandardError().constData());
        QCOMPARE(p.state(), QProcess::Running);
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        p.kill();
        p.waitForFinished();
        // Opening the window with --data must make no file in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }
};

// The test itself shows no window: each case runs zelcalc as a separate process.
QTEST_GUILESS_MAIN(CliTest)
#include "cli_test.moc"
