#include <sqlite3.h>
#include <QtTest>

#include "history/history_keeper.h"
#include "history/history_reader.h"
#include "history/visit_words.h"
#include "support/data_row.h"
#include "support/store_trouble.h"
#include "support/visit_count.h"

namespace {

// As the first version of the program has made its file.
constexpr const char *FirstVersion = R"(
  CREATE TABLE visits(id INTEGER PRIMARY KEY, address TEXT NOT NULL UNIQUE, title TEXT NOT NULL, first INTEGER NOT NULL,
                      last INTEGER NOT NULL, count INTEGER NOT NULL, words TEXT NOT NULL);
  CREATE INDEX visits_by_use ON visits(count DESC, last DESC);
  CREATE VIRTUAL TABLE search USING fts5(words, content = 'visits', content_rowid = 'id', detail = none,
                                         columnsize = 0,
                                         tokenize = "unicode61 remove_diacritics 0 categories 'L* N* M* Co'");
  CREATE TRIGGER visits_added AFTER INSERT ON visits BEGIN
    INSERT INTO search(rowid, words) VALUES(new.id, new.words);
  END;
  CREATE TRIGGER visits_removed AFTER DELETE ON visits BEGIN
    INSERT INTO search(search, rowid, words) VALUES('delete', old.id, old.words);
  END;
  CREATE TRIGGER visits_changed AFTER UPDATE OF words ON visits WHEN old.words <> new.words BEGIN
    INSERT INTO search(search, rowid, words) VALUES('delete', old.id, old.words);
    INSERT INTO search(rowid, words) VALUES(new.id, new.words);
  END;
  INSERT INTO visits VALUES(7, 'http://Old.example/page', 'Needle', 1000, 2000, 3, ' http old example page needle');
  PRAGMA user_version = 1;
)";

const QDate Today(2026, 11, 25);  // a Wednesday

QDateTime Noon(const QDate &day) {
  return day.startOfDay().addSecs(12 * 3600);
}

}  // namespace

// The pages of the history by days, sites and visits, and how parts of it are taken out.
class TTestHistoryPages final : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    m_folder = std::make_unique<QTemporaryDir>();
    m_file = m_folder->filePath("history.sqlite");
  }

  void FileOfTheFirstVersion_data() {
    Columns<bool, bool>("isWhole", "isFound");
    Row("as it was", true, true);
    Row("without its tables", false, false);
  }
  void FileOfTheFirstVersion() {
    QFETCH(bool, isWhole);
    QFETCH(bool, isFound);
    Execute(FirstVersion);
    if (!isWhole) Execute("DROP TABLE visits");
    THistoryReader reader(m_file);
    QVERIFY(!reader.Pages({}, THistoryOrder::LastVisit, 5));
    THistoryStore store(m_file);
    // Readers never do it, but see to it that it is done.
    (void)store.Search("needle", 5);
    QVERIFY(store.Flush(5000));
    const auto page = store.Find("http://Old.example/page");
    QCOMPARE(page.has_value(), isFound);
    QCOMPARE(store.SetAsideFile().isEmpty(), isFound);
    QCOMPARE(store.Search("needle", 5).size(), isFound ? 1 : 0);
    if (isFound) QCOMPARE(page->visits, 3);
    const QStringList sites = isFound ? QStringList("old.example") : QStringList();
    QCOMPARE(reader.Sites({}), sites);
    store.AddVisit("http://new.example/", "Needle");
    QVERIFY(store.Flush());
    QCOMPARE(store.Search("needle", 5).size(), isFound ? 2 : 1);
  }

  void Sites_data() {
    Columns<QString, QString>("address", "site");
    Row("plain", "http://www.a.example/b/c", "www.a.example");
    Row("no path", "https://a.example", "a.example");
    Row("query at once", "https://a.example?x=/y", "a.example");
    Row("fragment at once", "https://a.example#x/y", "a.example");
    Row("port", "http://127.0.0.1:8080/", "127.0.0.1:8080");
    Row("user", "http://me:secret@a.example/x@y", "a.example");
    Row("upper case", "HTTP://A.Example/", "a.example");
    Row("file", "file:///tmp/a://b", "file:");
    Row("no host at all", "mailto:me@a.example", "mailto:");
    Row("address in the query", "http://a.example/?to=http://b.example/", "a.example");
  }
  void Sites() {
    QFETCH(QString, address);
    THistoryStore store(m_file);
    store.AddVisit(address, "Page");
    QVERIFY(store.Flush());
    THistoryReader reader(m_file);
    QFETCH(QString, site);
    QCOMPARE(reader.Sites({}), QStringList(site));
    QCOMPARE(reader.Pages({.site = site}, THistoryOrder::LastVisit, 5)->size(), 1);
    QVERIFY(reader.Pages({.site = "other.example"}, THistoryOrder::LastVisit, 5)->isEmpty());
  }

  void Periods_data() {
    // Days before today, and how many days before it the period begins and ends.
    Columns<int, int, int, int>("age", "kind", "first", "end");
    constexpr int Day = int(THistoryPeriod::TKind::Day);
    constexpr int Week = int(THistoryPeriod::TKind::Week);
    constexpr int Month = int(THistoryPeriod::TKind::Month);
    Row("tomorrow", -1, Day, 0, INT_MIN);
    Row("today", 0, Day, 0, INT_MIN);
    Row("yesterday", 1, Day, 1, 0);
    Row("last of the days", 6, Day, 6, 5);
    Row("cut week", 7, Week, 9, 6);
    Row("begin of the cut week", 9, Week, 9, 6);
    Row("whole week", 10, Week, 16, 9);
    Row("last of the weeks", 30, Week, 30, 23);
    Row("cut month", 31, Month, 55, 30);
    Row("whole month", 56, Month, 85, 55);
  }
  void Periods() {
    QFETCH(int, age);
    QFETCH(int, first);
    QFETCH(int, end);
    const QDate expectedEnd = end == INT_MIN ? QDate() : Today.addDays(-end);
    QFETCH(int, kind);
    for (const qint64 second : {0, 86399}) {
      const qint64 moment = Today.addDays(-age).startOfDay().addSecs(second).toMSecsSinceEpoch();
      const THistoryPeriod period = THistoryPeriod::Of(moment, Today, Qt::Monday);
      QCOMPARE(period.first, Today.addDays(-first));
      QCOMPARE(period.end, expectedEnd);
      QCOMPARE(int(period.kind), kind);
      QVERIFY(period.From() <= moment && moment < period.Until());
    }
  }

  // Every page is in one of the periods that are told, and each period holds some.
  void PeriodsHoldAllPages() {
    THistoryStore store(m_file);
    for (int age = -3; age < 900; age += 4) {
      store.AddVisit(QString("http://a.example/%1").arg(age), "Page", Noon(Today.addDays(-age)));
    }
    store.AddVisit("http://a.example/ancient", "Page", QDateTime::fromMSecsSinceEpoch(-1));
    QVERIFY(store.Flush());
    THistoryReader reader(m_file);
    const auto periods = reader.Periods(Today, Qt::Sunday);
    qsizetype pages = 0;
    for (const THistoryPeriod &period : *periods) {
      const auto found = reader.Pages(SpanOf(period), THistoryOrder::LastVisit, 100);
      QVERIFY(!found->isEmpty());
      pages += found->size();
    }
    QCOMPARE(pages, VisitCount(m_file));
    QCOMPARE(periods->last().first,
             QDateTime::fromMSecsSinceEpoch(-1).date().addDays(1 - QDateTime::fromMSecsSinceEpoch(-1).date().day()));
  }

  // Piece by piece the same pages come as at once, in the order that was asked for.
  void PagesInPieces_data() {
    Columns<int, QStringList>("order", "pages");
    Row("by last visit", int(THistoryOrder::LastVisit), QStringList{"e", "b", "c", "d", "a"});
    Row("by visits", int(THistoryOrder::MostVisited), QStringList{"c", "a", "e", "b", "d"});
  }
  void PagesInPieces() {
    THistoryStore store(m_file);
    const auto visit = [&](const char *name, int times, int last) {
      for (int i = 0; i < times; ++i) {
        store.AddVisit(QString("http://x.example/") + name, name, Noon(Today).addSecs(last));
      }
    };
    visit("a", 3, 10);
    visit("b", 2, 30);
    visit("c", 7, 30);
    visit("d", 2, 30);
    visit("e", 2, 40);
    QVERIFY(store.Flush());
    QFETCH(int, order);
    QFETCH(QStringList, pages);
    for (const int limit : {1, 2, 100}) {
      THistoryReader reader(m_file);
      QStringList told;
      std::optional<TVisitedPage> last;
      while (true) {
        const auto piece = reader.Pages({}, THistoryOrder(order), limit, last);
        QVERIFY(piece && piece->size() <= limit && told.size() <= 5);
        if (piece->isEmpty()) break;
        for (const TVisitedPage &page : *piece) told.append(page.title);
        last = piece->last();
      }
      QCOMPARE(told, pages);
    }
  }

  void TakesOutSpans_data() {
    Columns<int, int, QString, QStringList>("from", "until", "site", "left");
    Row("a day", 1, 0, "", QStringList{"a0", "a2", "b2"});
    Row("since a time", 1, INT_MIN, "", QStringList{"a2", "b2"});
    Row("a site of a day", 2, 1, "b.example", QStringList{"a0", "a1", "a2"});
    Row("a site", 1000, INT_MIN, "a.example", QStringList{"b2"});
    Row("another site", 1000, INT_MIN, "c.example", QStringList{"a0", "a1", "a2", "b2"});
    Row("nothing between", 1, 1, "", QStringList{"a0", "a1", "a2", "b2"});
  }
  void TakesOutSpans() {
    QFETCH(int, from);
    QFETCH(int, until);
    QFETCH(QString, site);
    THistoryStore store(m_file);
    for (const char *name : {"a0", "a1", "a2", "b2"}) {
      store.AddVisit(QString("http://%1.example/%2").arg(QChar(name[0]), QLatin1String(name)), name,
                     Noon(Today.addDays(-(name[1] - '0'))));
    }
    THistorySpan span{.site = site};
    span.from = Today.addDays(-from).startOfDay().toMSecsSinceEpoch();
    if (until != INT_MIN) span.until = Today.addDays(-until).startOfDay().toMSecsSinceEpoch();
    store.RemoveSpan(span);
    QVERIFY(store.Flush());
    QFETCH(QStringList, left);
    QCOMPARE(Titles(), left);
    // Nor are they found any more.
    QCOMPARE(store.Search("example", 9).size(), left.size());
  }

  // More than goes in one step; what came before and after is written in its turn.
  void TakesOutManyInTheirTurn() {
    constexpr int Many = 8000;
    THistoryStore store(m_file);
    QSignalSpy written(&store, &THistoryStore::Written);
    for (int i = 0; i < Many; ++i) store.AddVisit(QString("http://a.example/%1").arg(i), "Page", Noon(Today));
    QVERIFY(store.Flush(20000));
    QVERIFY(!store.Removal().isGoing);
    std::optional<TStoreLock> lock(std::in_place, m_file);
    store.AddVisit("http://a.example/before", "Before", Noon(Today.addDays(-1)));
    store.RemoveSpan({.from = Today.startOfDay().toMSecsSinceEpoch()});
    store.AddVisit("http://a.example/after", "After", Noon(Today));
    QVERIFY(store.Removal().isGoing);
    lock.reset();
    qint64 most = 0;
    while (store.Removal().isGoing) {
      const THistoryRemoval removal = store.Removal();
      QVERIFY(removal.done <= removal.total);
      most = std::max(most, removal.done);
    }
    QVERIFY(most >= 1000);
    QVERIFY(store.Flush(20000));
    QCOMPARE(Titles(), QStringList({"After", "Before"}));
    for (const char *name : {"before", "after"}) {
      QCOMPARE(store.Find(QString("http://a.example/") + name)->visits, 1);
    }
    QTRY_VERIFY(written.count() >= 5);
  }

  void TakesOutTheOldest() {
    THistoryStore store(m_file);
    for (const char *name : {"a2", "a9", "a5", "a7"}) {
      store.AddVisit(QString("http://a.example/") + name, name, Noon(Today.addDays(-(name[1] - '0'))));
    }
    QVERIFY(store.Flush());
    QCOMPARE(store.OldestLastVisit(), Noon(Today.addDays(-9)));
    const QDateTime limit = Noon(Today.addDays(-5));
    store.RemoveOld(limit, 1);
    QVERIFY(store.Flush());
    QCOMPARE(Titles(), QStringList({"a2", "a5", "a7"}));
    store.RemoveOld(limit, 100);
    QVERIFY(store.Flush());
    QCOMPARE(Titles(), QStringList({"a2", "a5"}));
    store.Clear();
    QVERIFY(store.Flush());
    QVERIFY(!store.OldestLastVisit());
  }

  // What is too old goes in steps, one after the other; what is to be kept for ever stays.
  void KeepsNothingTooLong() {
    constexpr int Many = THistoryKeeper::PagesAtOnce + 200;
    THistoryStore store(m_file);
    const QDateTime now = QDateTime::currentDateTime();
    const auto visit = [&](const QString &name, int age) {
      store.AddVisit("http://a.example/" + name, name, now.addDays(-age));
    };
    for (int i = 0; i < Many; ++i) visit(QString("ancient%1").arg(i), 3000);
    visit("old", 2001);
    visit("young", 1999);
    QVERIFY(store.Flush(5000));
    THistoryKeeper forEver(store, std::chrono::milliseconds(1));
    forEver.SetDays(0);
    QSignalSpy written(&store, &THistoryStore::Written);
    THistoryKeeper keeper(store, std::chrono::milliseconds(1));
    keeper.SetDays(2500);
    QTRY_COMPARE(Titles(), QStringList({"old", "young"}));
    QVERIFY(written.count() >= 2);
    keeper.SetDays(2000);
    QTRY_COMPARE(Titles(), QStringList("young"));
  }

  // What goes at once leaves nothing of its words, and the file goes on working as before.
  void ClearsTheWordsToo() {
    THistoryStore store(m_file);
    for (int i = 0; i < 30; ++i) store.AddVisit(QString("http://a.example/%1").arg(i), "Needle");
    QVERIFY(store.Flush());
    store.Clear();
    store.AddVisit("http://b.example/", "Other");
    store.AddVisit("http://c.example/", "Third");
    store.Remove("http://c.example/");
    QVERIFY(store.Flush());
    QCOMPARE(Words(), 4);  // http, b, example, other
    QCOMPARE(store.Search("other", 5).size(), 1);
  }

 private:
  [[nodiscard]] static THistorySpan SpanOf(const THistoryPeriod &period) {
    return {.from = period.From(), .until = period.Until()};
  }
  [[nodiscard]] QStringList Titles() const {
    QStringList titles;
    const auto pages = THistoryReader(m_file).Pages({}, THistoryOrder::LastVisit, 100);
    for (const TVisitedPage &page : *pages) titles.append(page.title);
    titles.sort();
    return titles;
  }
  void Execute(const char *sql) const {
    sqlite3 *database = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(m_file).constData(), &database), SQLITE_OK);
    QCOMPARE(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(database);
  }
  // How many words the index holds.
  [[nodiscard]] int Words() const {
    sqlite3 *database = nullptr;
    sqlite3_stmt *statement = nullptr;
    sqlite3_open(QFile::encodeName(m_file).constData(), &database);
    sqlite3_exec(database, "CREATE VIRTUAL TABLE temp.terms USING fts5vocab('main', 'search', 'row')", nullptr, nullptr,
                 nullptr);
    sqlite3_prepare_v2(database, "SELECT count(*) FROM terms", -1, &statement, nullptr);
    const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return count;
  }

  std::unique_ptr<QTemporaryDir> m_folder;
  QString m_file;
};

QTEST_GUILESS_MAIN(TTestHistoryPages)
#include "test_history_pages.moc"
