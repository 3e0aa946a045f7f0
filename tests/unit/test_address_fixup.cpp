#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "browser/engine/address.h"
#include "browser/engine/content_filter.h"
#include "browser/engine/page_saving.h"
#include "support/data_row.h"

using TKind = TAddress::TKind;

// What counts as an address, and the other rules of the engine's wrapper that need no page.
class TestAddressFixup final : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void Addresses_data() {
    Columns<QString, int, QString>("text", "kind", "address");
    const auto url = [](const char *name, const char *text, const char *address) {
      QTest::newRow(name) << QString::fromUtf8(text) << int(TKind::Url) << QString::fromUtf8(address);
    };
    const auto other = [](const char *name, const char *text, TKind kind) {
      QTest::newRow(name) << QString::fromUtf8(text) << int(kind) << QString();
    };
    url("as typed", "http://example.org/a?b=c#d", "http://example.org/a?b=c#d");
    url("capital scheme", "HTTP://Example.org/A", "http://example.org/A");
    url("blanks around", "  https://example.org/ \t\n", "https://example.org/");
    url("a line break inside", "http://example.org/\nabc", "http://example.org/abc");
    url("blank in the path", "example.org/a b", "http://example.org/a%20b");
    url("host and port", "localhost:8080/x", "http://localhost:8080/x");
    url("six-part number", "[::1]:8080/x", "http://[::1]:8080/x");
    url("one word", "intranet", "http://intranet");
    url("user", "user:secret@example.org/x", "http://user:secret@example.org/x");
    url("other alphabet", "http://b\303\274cher.example/", "http://xn--bcher-kva.example/");
    url("missing slashes", "http:example.org/x", "http://example.org/x");
    url("lone percent", "example.org/100%", "http://example.org/100%25");
    url("no scheme", "//example.org/x", "http://example.org/x");
    url("missing file", "/no/such/file.html", "file:///no/such/file.html");
    url("blank page", "about:blank", "about:blank");
    url("start page", "zarvela:start", "zarvela:start");
    url("data", "data:text/plain,hello", "data:text/plain,hello");
    url("source", "view-source:example.org/x", "view-source:http://example.org/x");
    url("colon in the query", "example.org/?a=b:c", "http://example.org/?a=b:c");
    other("nothing", "", TKind::Empty);
    other("two words", "hello world", TKind::Invalid);
    other("scheme alone", "http://", TKind::Invalid);
    other("scheme and path", "http:///x", TKind::Url);
    other("question mark", "?", TKind::Invalid);
    other("fragment", "#x", TKind::Invalid);
    other("colons", "::::", TKind::Invalid);
    other("bad port", "http://example.org:99999999/", TKind::Invalid);
    other("source of a source", "view-source:view-source:example.org", TKind::Invalid);
    other("source of sources without end", QByteArray("view-source:").repeated(50000).append("example.org").constData(),
          TKind::Invalid);
    other("source of a script", "view-source:javascript:1", TKind::Invalid);
    other("mail", "mailto:someone@example.org", TKind::External);
    other("unknown scheme", "foo:bar", TKind::UnknownKind);
    other("drive letter", "C:\\x", TKind::UnknownKind);
  }
  void Addresses() {
    QFETCH(QString, text);
    QFETCH(QString, address);
    const TAddress fixed(text);
    QTEST(int(fixed.Kind()), "kind");
    QCOMPARE(fixed.Text(), text);
    if (!address.isEmpty()) QCOMPARE(AddressOf(fixed.Url()), address);
    QCOMPARE(TAddress(QStringLiteral("~")).Url().toLocalFile(), QDir::homePath());
    const TAddress script(QStringLiteral("JavaScript:alert('a%20b')"));
    QCOMPARE(int(script.Kind()), int(TKind::Script));
    QCOMPARE(script.Script(), QStringLiteral("alert('a b')"));
  }

  void LocalFiles() {
    for (const QString name : {"plain.html", "with blank.html", "hash#1.html", "100%.html", "what?.html", "%41.html",
                               "semi;colon&amp.html", "\xC3\xBC.html"}) {
      const QTemporaryDir folder;
      const QString path = folder.filePath(name);
      QVERIFY(QFile(path).open(QIODevice::WriteOnly));
      QCOMPARE(TAddress(path).Url().toLocalFile(), path);
      // The address that is shown for it leads back to it.
      QCOMPARE(TAddress(AddressOf(TAddress(path).Url())).Url().toLocalFile(), path);
      const TAddress part(path + "#part");
      QCOMPARE(part.Url().toLocalFile(), path);
      QCOMPARE(part.Url().fragment(), "part");
    }
  }

  void InsertBase_data() {
    Columns<QString, QString>("html", "expected");
    Row("head", "<html><head><title>x</title>", "<html><head>|<title>x</title>");
    Row("attributes", "<HEAD lang='a>b' x=\"c>d\">y", "<HEAD lang='a>b' x=\"c>d\">|y");
    Row("header is no head", "<header>x</header>", "|<header>x</header>");
    Row("comment", "<!-- <head> --><head>x", "<!-- <head> --><head>|x");
    Row("open comment", "<!-- <head>", "|<!-- <head>");
    Row("open tag", "<head lang='", "|<head lang='");
  }
  void InsertBase() {
    QFETCH(QString, html);
    QFETCH(QString, expected);
    const QString base = QStringLiteral("<BASE HREF=\"http://example.org/a?b&amp;c=&quot;\">");
    QCOMPARE(PageSaving::InsertBase(html, QStringLiteral("http://example.org/a?b&c=\"")),
             expected.replace(QLatin1Char('|'), base));
  }

  void TemporaryFile() {
    const QString first = PageSaving::WriteTemporary(QStringLiteral("<p>\u00fc</p>"));
    const QString second = PageSaving::WriteTemporary(QStringLiteral("plain"));
    QVERIFY(first.endsWith(QLatin1String(".htm")));
    QVERIFY(first != second);
    QFile file(first);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)), QStringLiteral("<p>\u00fc</p>"));
    QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QCOMPARE(QDir(QDir::tempPath()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
    QVERIFY(QFile::remove(first) && QFile::remove(second));
  }

  void ContentKinds_data() {
    Columns<int, QString, int>("resource", "address", "kind");
    const int image = QWebEngineUrlRequestInfo::ResourceTypeImage;
    const int media = QWebEngineUrlRequestInfo::ResourceTypeMedia;
    QTest::newRow("image") << image << "http://example.org/a.mp3" << int(TDownloadControlOption::Images);
    QTest::newRow("video") << media << "http://example.org/a.mp4?x=.mp3" << int(TDownloadControlOption::Videos);
    QTest::newRow("sound") << media << "http://example.org/a.MP3?x" << int(TDownloadControlOption::BackgroundSounds);
    QTest::newRow("unknown media") << media << "http://example.org/play" << int(TDownloadControlOption::Videos);
    QTest::newRow("site icon") << int(QWebEngineUrlRequestInfo::ResourceTypeFavicon) << "http://example.org/i.png" << 0;
  }
  void ContentKinds() {
    QFETCH(int, resource);
    QFETCH(QString, address);
    QTEST(int(ContentKindOf(resource, QUrl(address))), "kind");
  }
};

QTEST_GUILESS_MAIN(TestAddressFixup)

#include "test_address_fixup.moc"
