#include <sqlite3.h>

#include <QTemporaryDir>
#include <QTest>

#include "config/language.h"
#include "config/registry_paths.h"
#include "security/ie_zone_mgr.h"
#include "store/registry_store.h"
#include "support/data_row.h"
#include "support/shipped_files.h"

using namespace Qt::StringLiterals;

// Opens a store anew and is told of each query in its file, before that runs.
class TReadWatch final {
 public:
  explicit TReadWatch(std::unique_ptr<TRegistryStore> &store) {
    const QString path = store->FilePath();
    store.reset();
    s_watch = this;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&TReadWatch::Begin));
    store = std::make_unique<TRegistryStore>(path);
    sqlite3_reset_auto_extension();
  }
  ~TReadWatch() { s_watch = nullptr; }
  TReadWatch(const TReadWatch &) = delete;
  TReadWatch &operator=(const TReadWatch &) = delete;

  int reads = 0;
  std::function<void(sqlite3 *)> onRead;

 private:
  static int Begin(sqlite3 *database, char **, const void *) {
    return sqlite3_trace_v2(database, SQLITE_TRACE_STMT, &TReadWatch::Trace, database);
  }
  static int Trace(unsigned, void *database, void *statement, void *) {
    const QByteArrayView sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    if (s_watch == nullptr || !sql.startsWith("SELECT") || !sql.contains("entries.")) return 0;
    ++s_watch->reads;
    if (s_watch->onRead) s_watch->onRead(static_cast<sqlite3 *>(database));
    return 0;
  }

  static inline TReadWatch *s_watch = nullptr;
};

// Which zone an address is in, what the zones allow, and how both are kept.
class TestZones final : public QObject {
  Q_OBJECT

 private:
  [[nodiscard]] static QString Path(const char *below) {
    return QLatin1String(RegistryKey::InternetSettings) + u'\\' + QLatin1String(below);
  }

 private Q_SLOTS:
  void initTestCase() { QVERIFY(m_language.LoadFile(SourceFile(QStringLiteral("Languages/zveng.ini")))); }
  void init() {
    m_folder = std::make_unique<QTemporaryDir>();
    m_registry = std::make_unique<TRegistryStore>(m_folder->filePath(u"registry.sqlite"_s));
    m_zones = std::make_unique<TZoneStore>(*m_registry);
  }
  void cleanup() {
    m_zones.reset();
    m_registry.reset();
  }

  void ZoneOfAddress_data() {
    Columns<QStringList, QString, int>("mapped", "address", "zone");
    const auto row = [](const char *address, int zone, const QStringList &mapped = {}) {
      QTest::addRow("%s %s", address, qPrintable(mapped.join(u' '))) << mapped << QString::fromUtf8(address) << zone;
    };
    row("file:///etc/hosts", 0);
    row("file:///etc/hosts", 0, {u"4 http://etc"_s});
    row("zarvela:start", 0);
    row("http://a.test/", 3);
    row("http://intranet/x?y", 1);
    row("http://intranet./", 1);
    row("https://intranet:8443", 1);
    row("http://[::1]/", 3);
    row("http://127.1/", 3);
    row("http://2130706433/", 3);
    row("about:blank", 3);
    row("javascript:alert(1)", 3);
    row("data:text/html,http://intranet/", 3);
    row("ftp://intranet/", 1);
    row("mailto:a@a.test", 3);
    row("", -1);
    row("intranet", -1);
    row("http://", -1);
    row("http://a b/", -1);
    row("http://a.test:99999/", -1);
    // An address within another one: never more than the Internet's.
    row("blob:https://a.test/1-2", 4, {u"4 https://a.test"_s});
    row("blob:http://intranet/1-2", 1);
    row("blob:null/1-2", 3);
    row("blob:file:///1-2", 3);
    row("view-source:http://intranet/", 1);
    row("view-source:file:///a", 0);
    row("view-source:view-source:view-source:view-source:view-source:view-source:file:///a", -1);
    // Schemes are two, paths and ports none; only what is below a starred domain belongs to it.
    row("https://a.test/x/y?z#w", 2, {u"2 https://a.test"_s});
    row("http://a.test/", 3, {u"2 https://a.test"_s});
    row("http://a.test:81/", 2, {u"2 http://a.test"_s});
    row("http://user:word@a.test/", 2, {u"2 http://a.test"_s});
    row("http://b.test@a.test/", 2, {u"2 http://a.test"_s});
    row("http://a.test.evil.example/", 3, {u"2 http://a.test"_s});
    row("HTTP://A.Test/", 2, {u"2 http://a.test"_s});
    row("http://a.test./", 2, {u"2 http://a.test"_s});
    row("http://a%2Etest/", 2, {u"2 http://a.test"_s});
    row("http://x.a.test/", 3, {u"2 http://a.test"_s});
    row("http://x.y.a.test/", 2, {u"2 http://*.a.test"_s});
    row("http://a.test/", 3, {u"2 http://*.a.test"_s});
    row("http://xa.test/", 3, {u"2 http://*.a.test"_s});
    row("https://x.a.test/", 2, {u"2 *.a.test"_s});
    row("http://a.test/", 1, {u"1 a.test"_s});
    row("wss://a.test/", 2, {u"2 https://a.test"_s});
    // The most specific wins, in whatever order they stand.
    row("http://x.a.test/", 1, {u"4 *.test"_s, u"1 http://x.a.test"_s, u"2 *.a.test"_s});
    row("http://y.a.test/", 2, {u"2 *.a.test"_s, u"4 *.test"_s, u"1 http://x.a.test"_s});
    row("http://x.a.test/", 4, {u"2 *.a.test"_s, u"4 http://*.a.test"_s});
    row("http://x.a.test/", 2, {u"2 x.a.test"_s, u"4 http://*.a.test"_s});
    // A name and its ASCII form are one.
    row("http://b\u00fccher.test/", 4, {u"4 http://xn--bcher-kva.test"_s});
    row("http://xn--bcher-kva.test/", 4, {u"4 http://B\u00dcCHER.test"_s});
    row("http://x.b\u00fccher.test/", 4, {u"4 *.xn--bcher-kva.test"_s});
  }
  void ZoneOfAddress() {
    QFETCH(QStringList, mapped);
    QFETCH(QString, address);
    for (const QString &one : mapped)
      QVERIFY2(m_zones->AddMapping(one.sliced(2), one.first(1).toInt()), qPrintable(one));
    QTEST(m_zones->ZoneOf(address), "zone");
    QCOMPARE(TZoneStore(*m_registry).ZoneOf(address), m_zones->ZoneOf(address));
  }

  void Patterns_data() {
    Columns<QString, QString>("text", "written");
    const auto row = [](const char *text, const char *written) {
      QTest::newRow(text) << QString::fromUtf8(text) << QString::fromUtf8(written);
    };
    row("http://a.test", "http://a.test");
    row("HTTPS://A.Test:8443/", "https://a.test");
    row("*.A.test", "*.a.test");
    row("*://a.test", "a.test");
    row("a.test.", "a.test");
    row("127.1.", "127.0.0.1");
    row("http://[::1]:80/", "http://[::1]");
    row("https://*.b\u00fccher.test", "https://*.xn--bcher-kva.test");
    for (const char *bad : {"",
                            "*",
                            "*.",
                            "http://",
                            "http:///",
                            "http://a.test/path",
                            "http://a.test/?q",
                            "http://a.test#f",
                            "http://u@a.test",
                            "ftp://a.test",
                            "file:///etc",
                            "about:blank",
                            "http://a.*.test",
                            "http://**.a.test",
                            "http://*a.test",
                            "*.127.0.0.1",
                            "*.[::1]",
                            "a b.test",
                            "http://a..test",
                            "http://http://a.test"}) {
      row(bad, "");
    }
    QTest::newRow("endless") << u"http://"_s + QString(100'000, u'a') << QString();
  }
  void Patterns() {
    QFETCH(QString, text);
    QFETCH(QString, written);
    const auto pattern = TZonePattern::Of(text);
    QCOMPARE(pattern.has_value(), !written.isEmpty());
    QCOMPARE(m_zones->AddMapping(text, 4), !written.isEmpty());
    if (!pattern) return;
    QCOMPARE(pattern->Text(), written);
    QCOMPARE(TZonePattern::Of(written), pattern);
    QCOMPARE(m_zones->Mappings(), (QList<TZoneMapping>{{written, 4}}));
    QVERIFY(m_zones->RemoveMapping(text) && m_zones->Mappings().isEmpty() && !m_zones->RemoveMapping(text));
  }

  void WhatIsKeptIsReadAsItIs() {
    for (const int zone : {-1, 5, 99}) {
      QVERIFY(!m_zones->AddMapping(u"a.test"_s, zone));
      QVERIFY(!m_zones->SetPolicy(zone, TUrlAction::Cookies, TZoneStore::Disallow));
      QCOMPARE(m_zones->Policy(zone, TUrlAction::Cookies), TZoneStore::Allow);
    }
    const auto user = TRegistryHive::CurrentUser;
    QVERIFY(m_registry->WriteInteger(user, Path("ZoneMap\\Domains"), u"http://a.test"_s, 99));
    QVERIFY(m_registry->WriteInteger(user, Path("ZoneMap\\Domains"), u"no pattern/"_s, 2));
    QVERIFY(m_registry->Write(user, Path("ZoneMap\\Domains"), u"http://b.test"_s, u"two"_s));
    QVERIFY(m_registry->WriteInteger(user, Path("ZoneMap\\Domains"), u"HTTP://C.test/"_s, 2));
    QVERIFY(m_registry->WriteInteger(user, Path("Zones\\3"), u"1A02"_s, 0x10000));
    QVERIFY(m_registry->Write(user, Path("Zones\\3"), u"1400"_s, u"x"_s));
    m_zones->Reload();
    QCOMPARE(m_zones->Mappings(), (QList<TZoneMapping>{{u"http://c.test"_s, 2}}));
    QCOMPARE(m_zones->ZoneOf(u"http://a.test/"_s), 3);
    QCOMPARE(m_zones->Policy(3, TUrlAction::Scripting), TZoneStore::Allow);
    // A value of somebody else's stays until another one is set.
    QVERIFY(m_zones->SetPolicy(3, TUrlAction::ActiveX, TZoneStore::Query));
    QCOMPARE(m_zones->Policy(3, TUrlAction::Cookies), 0x10000U);
    QCOMPARE(m_registry->Read(user, Path("Zones\\3"), u"1A02"_s), QString::number(0x10000));
    QCOMPARE(m_registry->Read(user, Path("Zones\\3"), u"1200"_s), u"1"_s);
  }

  void OtherProcessesAreNoticed() {
    TRegistryStore otherRegistry(m_registry->FilePath());
    TZoneStore other(otherRegistry);
    QCOMPARE(other.ZoneOf(u"http://a.test/"_s), 3);
    QVERIFY(m_zones->AddMapping(u"http://a.test"_s, 4));
    QTRY_COMPARE(other.ZoneOf(u"http://a.test/"_s), 4);
    QVERIFY(m_zones->SetPolicy(3, TUrlAction::Scripting, TZoneStore::Disallow));
    QTRY_COMPARE(other.Policy(3, TUrlAction::Scripting), TZoneStore::Disallow);
    QVERIFY(other.RemoveMapping(u"http://a.test"_s));
    QTRY_COMPARE(m_zones->ZoneOf(u"http://a.test/"_s), 3);
  }

  // What another process writes while this one reads is noticed at the next look, at whatever moment it comes.
  void WrittenWhileRead() {
    TRegistryStore otherRegistry(m_registry->FilePath());
    TZoneStore other(otherRegistry);
    TReadWatch watch(m_registry);
    m_zones = std::make_unique<TZoneStore>(*m_registry);
    m_zones->Reload();
    const int reads = watch.reads;
    QVERIFY(reads > 2);
    for (int place = 1; place <= reads; ++place) {
      const QString site = u"http://site%1.test"_s.arg(place);
      const unsigned policy = place % 2 == 0 ? TZoneStore::Allow : TZoneStore::Query;
      watch.reads = 0;
      watch.onRead = [&](sqlite3 *) {
        if (watch.reads != place) return;
        QVERIFY(other.AddMapping(site, 4) && other.SetPolicy(3, TUrlAction::Scripting, policy));
      };
      m_zones->Reload();
      watch.onRead = nullptr;
      QTRY_COMPARE(m_zones->ZoneOf(site), 4);
      QCOMPARE(m_zones->Policy(3, TUrlAction::Scripting), policy);
    }
  }

  // What cannot be read stays as it was: a policy that is not known is none that allows.
  void UnreadablePolicies() {
    TReadWatch watch(m_registry);
    m_zones = std::make_unique<TZoneStore>(*m_registry);
    // Before anything is known nothing is allowed.
    watch.onRead = [](sqlite3 *database) { sqlite3_interrupt(database); };
    QCOMPARE(m_zones->Policy(3, TUrlAction::Scripting), TZoneStore::Disallow);
    watch.onRead = nullptr;
    QCOMPARE(m_zones->Policy(3, TUrlAction::Scripting), TZoneStore::Allow);
    QVERIFY(m_zones->SetPolicy(3, TUrlAction::Scripting, TZoneStore::Disallow));
    watch.reads = 0;
    m_zones->Reload();
    const int reads = watch.reads;
    for (int place = 1; place <= reads; ++place) {
      watch.reads = 0;
      watch.onRead = [&](sqlite3 *database) {
        if (watch.reads == place) sqlite3_interrupt(database);
      };
      m_zones->Reload();
      QVERIFY(watch.reads >= place);
      watch.onRead = nullptr;
      QCOMPARE(m_zones->Policy(3, TUrlAction::Scripting), TZoneStore::Disallow);
    }
  }

  void TheManager() {
    TIEZoneMgr manager(m_zones.get(), m_language);
    for (int zone = 0; zone < ZoneCount; ++zone) {
      QVERIFY(!manager.ZoneDisplayName(zone).isEmpty());
      for (const TUrlAction action : UrlActions) {
        QCOMPARE(manager.Policy(zone, action), zone == 4 ? TZonePolicy::Disallow : TZonePolicy::Allow);
      }
    }
    QCOMPARE(manager.ZoneDisplayName(99), QString());
    const std::tuple<TZonePolicy, unsigned, TZonePolicy> policies[] = {
        {TZonePolicy::Allow, 0, TZonePolicy::Allow},
        {TZonePolicy::Query, 1, TZonePolicy::Query},
        {TZonePolicy::Disallow, 3, TZonePolicy::Disallow},
        {TZonePolicy(7), 0, TZonePolicy::Allow},
    };
    for (const auto &[written, stored, read] : policies) {
      QCOMPARE(manager.SetPolicy(4, TUrlAction::Cookies, written), TIEZoneMgr::Done);
      QCOMPARE(m_zones->Policy(4, TUrlAction::Cookies), stored);
      QCOMPARE(manager.Policy(4, TUrlAction::Cookies), read);
    }
    for (const unsigned custom : {2U, 7U, 0x10000U, ~0U}) {
      QVERIFY(m_zones->SetPolicy(4, TUrlAction::Cookies, custom));
      QCOMPARE(m_zones->Policy(4, TUrlAction::Cookies), custom);
      QCOMPARE(manager.Policy(4, TUrlAction::Cookies), TZonePolicy::Allow);
    }
    QVERIFY(m_zones->ResetPolicies(4));
    QCOMPARE(manager.Policy(4, TUrlAction::Cookies), TZonePolicy::Disallow);
    QCOMPARE(manager.PolicyWord(TZonePolicy::Query), u"Ask"_s);
    QCOMPARE(manager.PolicyWord(TZonePolicy(3)), QString());

    TIEZoneMgr nobody(nullptr, m_language);
    QVERIFY(!nobody.Available() && nobody.ZoneDisplayName(3).isEmpty());
    QCOMPARE(nobody.ZoneOfUrl(u"http://a.test/"_s), -1);
    QCOMPARE(nobody.Policy(4, TUrlAction::Cookies), TZonePolicy::Allow);
    QCOMPARE(nobody.SetPolicy(4, TUrlAction::Cookies, TZonePolicy::Allow), TIEZoneMgr::NotAvailable);
    QCOMPARE(nobody.AddSite(u"http://a.test/"_s, 2), TIEZoneMgr::NotAvailable);
    QCOMPARE(nobody.RemoveSite(u"http://a.test/"_s, 2), TIEZoneMgr::NotAvailable);
  }

  // Adding takes scheme and host, taking back the whole address.
  void SitesAreAddedAndTakenBack() {
    TIEZoneMgr manager(m_zones.get(), m_language);
    const QString page = u"http://user@B\u00fccher.test:81/x/y?z#w"_s;
    QCOMPARE(manager.AddSite(page, 2), TIEZoneMgr::Done);
    QCOMPARE(m_zones->Mappings(), (QList<TZoneMapping>{{u"http://xn--bcher-kva.test"_s, 2}}));
    QCOMPARE(manager.ZoneOfUrl(page), 2);
    QCOMPARE(manager.RemoveSite(page, 2), TIEZoneMgr::Failed);
    QCOMPARE(manager.ZoneOfUrl(page), 2);
    QCOMPARE(manager.AddSite(u"view-source:blob:"_s + page, 4), TIEZoneMgr::Done);
    QCOMPARE(m_zones->Mappings().size(), 1);
    QCOMPARE(manager.RemoveSite(u"http://B\u00fccher.test/"_s, 4), TIEZoneMgr::Done);
    QVERIFY(m_zones->Mappings().isEmpty());
    QCOMPARE(manager.AddSite(u"https://[::1]/"_s, 2), TIEZoneMgr::Done);
    QCOMPARE(manager.ZoneOfUrl(u"https://[0:0::1]:81/"_s), 2);
    const QString longHost = u"http://"_s + QString(3000, u'a') + u".test/"_s;
    for (const QString &bad : {QString(), u"a.test"_s, u"about:blank"_s, u"mailto:a@a.test"_s, u"file:///etc"_s,
                               u"http://a b/"_s, longHost}) {
      QCOMPARE(manager.AddSite(bad, 2), TIEZoneMgr::Failed);
    }
    QCOMPARE(manager.AddSite(u"http://a.test/"_s, 99), TIEZoneMgr::Failed);
    QCOMPARE(m_zones->Mappings().size(), 1);
  }

 private:
  TLanguage m_language;
  std::unique_ptr<QTemporaryDir> m_folder;
  std::unique_ptr<TRegistryStore> m_registry;
  std::unique_ptr<TZoneStore> m_zones;
};

QTEST_GUILESS_MAIN(TestZones)
#include "test_zones.moc"
