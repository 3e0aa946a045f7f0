#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include "annotations/annotation_answer.h"
#include "annotations/annotation_service.h"
#include "annotations/internet_page.h"
#include "support/data_row.h"
#include "support/test_server.h"

using namespace Qt::StringLiterals;

// What an annotation service may be asked, and what of its answers is taken.
class TestAnnotationAnswers final : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { QVERIFY(m_server.Listen()); }
  void init() { m_server.ForgetRequests(); }

  void Answers_data() {
    Columns<QByteArray, QString>("answer", "words");
    // With ' for ".
    const auto row = [](const char *name, const QByteArray &answer, const QString &words) {
      Row(name, QByteArray(answer).replace('\'', '"'), words);
    };
    const QByteArray link = "{'title':'L','address':'https://a.example/'}";
    row("plain", "[{'word':'tide','title':'The sea','links':[" + link + "]}]", u"tide=The sea>L https://a.example/"_s);
    row("order and title alone", "[{'word':'b','title':'B'},{'word':'a','title':'A'}]", u"b=B|a=A"_s);
    row("link without title", "[{'word':'a','links':[{'address':'http://a.example/'}]}]", u"a=> http://a.example/"_s);
    row("nothing to tell", "[{'word':'a'},{'word':'b','links':[]},{'word':'c','title':' '}]", u""_s);
    row("no words", "[{'title':'x'},{'word':'','title':'x'},{'word':' \\n','title':'x'},{'word':'...','title':'x'}]",
        u""_s);
    row("twice", "[{'word':'Éire','title':'1'},{'word':'éIRE','title':'2'},{'word':'Éire','title':'3'}]", u"Éire=1"_s);
    row("one line", "[{'word':' two\\n\\t words ','title':'a\\u0000b\\u202ec\\nd'}]", u"two words=a b c d"_s);
    row("one spelling", "[{'word':'e\\u0301','title':'1'},{'word':'\\u00e9','title':'2'}]", u"é=1"_s);
    row("half a pair", "[{'word':'a\\ud800','title':'x'},{'word':'b','title':'\\udc00'},{'word':'c','title':'x'}]",
        u"c=x"_s);
    for (const char *address : {"javascript:alert(1)", "file:///a", "data:,x", "//a.example/", "a.example",
                                "https:///x", "zarvela:x", "https://bank.example@b.example/"}) {
      row(address, "[{'word':'a','title':'t','links':[{'address':'" + QByteArray(address) + "'}]}]", u"a=t"_s);
    }
    row("link twice", "[{'word':'a','links':[" + link + ',' + link + "]}]", u"a=>L https://a.example/"_s);
    row("other types",
        "[1,null,'a',[[]],{},{'word':1,'title':'x'},{'word':['a'],'title':'x'},{'word':'a','title':{'x':1}},"
        "{'word':'b','title':'x','links':{}},{'word':'c','title':'x','links':[1,[],{'address':5}]}]",
        u"b=x|c=x"_s);
    row("markup stays text", "[{'word':'<b>a</b>','title':'<script>alert(1)</script>'}]",
        u"<b>a</b>=<script>alert(1)</script>"_s);
    row("long word", Json(QString(65, u'a'), u"x"_s), u""_s);
    row("longest word", Json(QString(64, u'a'), u"x"_s), QString(64, u'a') + u"=x"_s);
    row("long title", Json(u"a"_s, QString(30000, u'x')), u"a="_s + QString(199, u'x') + u'…');
    row("a pair where it is cut", Json(u"a"_s, QString(198, u'x') + u"😀😀"_s), u"a="_s + QString(198, u'x') + u'…');
    row("long address",
        "[{'word':'a','title':'t','links':[{'address':'http://a.example/" + QByteArray(2048, 'x') + "'}]}]", u"a=t"_s);
    for (const char *broken : {"", " ", "{}", "{'word':'a','title':'x'}", "'a'", "null", "7", "[", "[{'word':", "[]x",
                               "<html>", "\xff\xfe", "['\xff']"}) {
      row(qPrintable(u"broken: "_s + QString::fromLatin1(broken)), broken, u"broken"_s);
    }
    row("nested", QByteArray(30000, '[') + QByteArray(30000, ']'), u"broken"_s);
    row("too long", "[]" + QByteArray(AnnotationAnswer::Longest, ' '), u"broken"_s);
    row("as long as may be", "[]" + QByteArray(AnnotationAnswer::Longest - 2, ' '), u""_s);
  }
  void Answers() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, words);
    QCOMPARE(Told(AnnotationAnswer::Read(answer)), words);
  }

  void MostAreTaken() {
    QJsonArray links;
    for (int i = 0; i < 100; ++i) links.append(QJsonObject{{u"address"_s, u"http://a.example/%1"_s.arg(i)}});
    QJsonArray words{QJsonObject{{u"word"_s, u"first"_s}, {u"links"_s, links}}};
    for (int i = 0; i < 1000; ++i) words.append(QJsonObject{{u"word"_s, u"w%1"_s.arg(i)}, {u"title"_s, u"x"_s}});
    const auto read = AnnotationAnswer::Read(QJsonDocument(words).toJson(QJsonDocument::Compact));
    QCOMPARE(read->size(), AnnotationAnswer::MostWords);
    QCOMPARE(read->first().links.size(), AnnotationAnswer::MostLinks);
    QCOMPARE(read->last().word, u"w198"_s);
  }

  void Internet_data() {
    Columns<QString, bool>("address", "internet");
    for (const char *address :
         {"http://a.example.com/", "https://example.com", "https://EXAMPLE.com.:8080/x", "http://8.8.8.8/",
          "http://172.15.0.1/", "http://172.32.0.1/", "http://100.63.0.1/", "https://[2606:4700::1]/",
          "http://[::ffff:8.8.8.8]/", "https://xn--bcher-kva.example.org/", "https://bücher.example.org/",
          "http://localhost.example.com/", "http://my.home.example.com/"}) {
      Row(address, QString::fromUtf8(address), true);
    }
    for (const char *address : {"",
                                "about:blank",
                                "file:///a.b/c",
                                "ftp://example.com/",
                                "view-source:https://example.com/",
                                "example.com",
                                "data:text/html,a.b",
                                "http://localhost/",
                                "http://localhost./",
                                "http://a.localhost/",
                                "http://printer/",
                                "http://printer.local/",
                                "http://router.lan/",
                                "http://box.home.arpa/",
                                "http://x.internal/",
                                "http://./",
                                "http://.com/",
                                "http://127.0.0.1/",
                                "http://127.1/",
                                "http://2130706433/",
                                "http://0x7f.1/",
                                "http://0.0.0.0/",
                                "http://10.1.2.3/",
                                "http://172.16.0.1/",
                                "http://172.31.255.255/",
                                "http://192.168.1.1/",
                                "http://169.254.1.1/",
                                "http://100.64.0.1/",
                                "http://224.0.0.1/",
                                "http://255.255.255.255/",
                                "http://[::1]/",
                                "http://[::]/",
                                "http://[fe80::1]/",
                                "http://[fd00::1]/",
                                "http://[fec0::1]/",
                                "http://[ff02::1]/",
                                "http://[2001:db8::1]/",
                                "http://[::ffff:127.0.0.1]/",
                                "http://[::ffff:10.0.0.1]/",
                                "http://[64:ff9b::a00:1]/",
                                "http://[2002:a00:1::]/"}) {
      Row(address, QString::fromUtf8(address), false);
    }
  }
  void Internet() {
    QFETCH(QString, address);
    QTEST(IsInternetPage(address), "internet");
  }

  void Services_data() {
    Columns<QString, QString>("address", "host");
    Row("none", u""_s, u""_s);
    Row("secure", u" https://words.example.com/ask "_s, u"words.example.com"_s);
    Row("in other letters", u"https://wörter.example.com/"_s, u"xn--wrter-jua.example.com"_s);
    Row("can be read on the way", u"http://words.example.com/ask"_s, u""_s);
    Row("on the way within a house", u"http://words.lan/ask"_s, u"words.lan"_s);
    Row("on this machine", u"http://127.0.0.1:8080/"_s, u"127.0.0.1"_s);
    Row("with a name", u"https://me@words.example.com/"_s, u""_s);
    Row("another scheme", u"ftp://words.lan/"_s, u""_s);
    Row("a file", u"file:///words.json"_s, u""_s);
    Row("no address", u"words.example.com"_s, u""_s);
    Row("no host", u"https:///x"_s, u""_s);
  }
  void Services() {
    QFETCH(QString, address);
    QFETCH(QString, host);
    const TAnnotationService service(address);
    QCOMPARE(service.IsThere(), !host.isEmpty());
    QCOMPARE(service.Host(), host);
  }

  void Requests_data() {
    Columns<QString, QString, QString>("service", "page", "request");
    const QString service = u"https://s.example/ask"_s;
    Row("plain", service, u"http://a.example/b?c=d&e=f g"_s,
        service + u"?u=http%3A%2F%2Fa.example%2Fb%3Fc%3Dd%26e%3Df%2520g"_s);
    Row("with a question of its own", service + u"?k=1%26"_s, u"http://a.example/"_s,
        service + u"?k=1%26&u=http%3A%2F%2Fa.example%2F"_s);
    Row("name and password", service, u"https://me:secret@a.example/"_s, service + u"?u=https%3A%2F%2Fa.example%2F"_s);
    Row("fragment", service, u"https://a.example/#secret"_s, service + u"?u=https%3A%2F%2Fa.example%2F"_s);
    Row("other letters", service, u"https://bücher.example/ü"_s,
        service + u"?u=https%3A%2F%2Fxn--bcher-kva.example%2F%25C3%25BC"_s);
    Row("no page", service, u"about:blank"_s, u""_s);
    Row("a file", service, u"file:///etc/passwd"_s, u""_s);
    Row("too long", service, u"https://a.example/"_s + QString(TAnnotationService::LongestAddress, u'x'), u""_s);
    Row("no service", u""_s, u"https://a.example/"_s, u""_s);
  }
  void Requests() {
    QFETCH(QString, service);
    QFETCH(QString, page);
    const QUrl request = TAnnotationService::RequestFor(QUrl(service), page);
    QTEST(request.isValid() ? request.toString(QUrl::FullyEncoded) : QString(), "request");
  }

  void Replies_data() {
    Columns<QString, QString, int>("path", "words", "requests");
    Row("words", u"/words"_s, u"tide=The sea"_s, 1);
    Row("sent on within the host", u"/moved"_s, u"tide=The sea"_s, 1);
    Row("sent on to another host", u"/away"_s, u""_s, 0);
    Row("sent on without end", u"/round"_s, u""_s, 0);
    Row("not found", u"/none"_s, u""_s, 0);
    Row("an error that looks like an answer", u"/error"_s, u""_s, 0);
    Row("dropped", u"/dropped"_s, u""_s, 0);
    Row("too long", u"/long"_s, u""_s, 0);
    Row("too long, packed or not", u"/packed"_s, u""_s, 0);
    Row("nothing ever", u"/never"_s, u""_s, 0);
    Row("a little at a time", u"/slow"_s, u""_s, 0);
  }
  void Replies() {
    QFETCH(QString, path);
    const QByteArray words = Json(u"tide"_s, u"The sea"_s);
    m_server.Route("/words", TTestResponse{.body = words, .headers = {{"Set-Cookie", "a=b"}}});
    m_server.Route("/moved", TTestResponse::Redirect("/words"));
    m_server.Route("/away", TTestResponse::Redirect(m_server.Url(u"/words"_s, u"localhost"_s).toLatin1()));
    m_server.Route("/round", [](const TTestRequest &request) {
      return TTestResponse::Redirect("/round?" + QByteArray::number(request.query.toInt() + 1));
    });
    m_server.Route("/error", TTestResponse::Status(500, words));
    m_server.Route("/dropped", TTestResponse{.dropConnection = true});
    m_server.Route("/long", TTestResponse::Text(words + QByteArray(100 * 1024, ' ')));
    m_server.Route("/packed",
                   TTestResponse{.body = QByteArray::fromHex("1f8b0800"), .headers = {{"Content-Encoding", "gzip"}}});
    m_server.Route("/never", TTestResponse{.neverAnswer = true});
    m_server.Route("/slow", TTestResponse{.body = words + QByteArray(2000, ' '), .trickleBytes = 1});
    const bool isEndless = path == u"/never"_s || path == u"/slow"_s;
    TAnnotationService service(m_server.Url(path), isEndless ? 300 : TAnnotationService::LongestWait);
    const QString page = u"https://a.example/x#y"_s;
    for (int i = 0; i < 2; ++i) {
      QSignalSpy answered(&service, &TAnnotationService::Answered);
      service.Ask(page);
      QCOMPARE(answered.size(), 0);
      QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 3 * TAnnotationService::LongestWait);
      QCOMPARE(answered.first().first().toString(), page);
      QTEST(Told(answered.first().last().value<TAnnotatedWords>()), "words");
    }
    QTEST(m_server.RequestCount("/words"), "requests");
    if (path == u"/round"_s) QCOMPARE(m_server.RequestCount("/round"), TAnnotationService::MostRedirects + 1);
    for (const TTestRequest &request : m_server.Requests()) {
      QCOMPARE(request.method, "GET"_ba);
      for (const char *header : {"cookie", "referer", "authorization"}) QCOMPARE(request.Header(header), ""_ba);
    }
  }

  void AnswersAreKept() {
    m_server.Route("/words", TTestResponse::Text("[]"));
    TAnnotationService service(m_server.Url(u"/words"_s));
    QSignalSpy answered(&service, &TAnnotationService::Answered);
    const auto ask = [&](int page) {
      const auto before = answered.size();
      service.Ask(u"https://a.example/%1"_s.arg(page));
      QTRY_COMPARE(answered.size(), before + 1);
    };
    for (int page = 0; page < TAnnotationService::MostKept + 1; ++page) ask(page);
    ask(1);
    QCOMPARE(m_server.RequestCount("/words"), TAnnotationService::MostKept + 1);
    ask(0);
    QCOMPARE(m_server.RequestCount("/words"), TAnnotationService::MostKept + 2);
  }

  void FailedOnesAreAskedAgainLater() {
    m_server.Route("/words", TTestResponse::Status(500));
    TAnnotationService service(m_server.Url(u"/words"_s));
    QSignalSpy answered(&service, &TAnnotationService::Answered);
    for (const auto &[page, requests] : {std::pair(u"a"_s, 1), {u"a"_s, 1}, {u"b"_s, 2}, {u"a"_s, 3}}) {
      const auto before = answered.size();
      service.Ask(u"https://a.example/"_s + page);
      QTRY_COMPARE(answered.size(), before + 1);
      QCOMPARE(m_server.RequestCount("/words"), requests);
    }
  }

  void ManyAtOnce() {
    m_server.Route("/words", TTestResponse{.neverAnswer = true});
    TAnnotationService service(m_server.Url(u"/words"_s));
    QSignalSpy answered(&service, &TAnnotationService::Answered);
    for (int i = 0; i < 100; ++i) {
      service.Ask(u"https://a.example/%1"_s.arg(i));
      service.Ask(u"https://a.example/0#%1"_s.arg(i));  // the same request
    }
    QTRY_COMPARE(m_server.RequestCount("/words"), TAnnotationService::MostAtOnce);
    service.Stop();
    m_server.Route("/words", TTestResponse::Text("[]"));
    service.Ask(u"https://a.example/200"_s);
    QTRY_COMPARE(answered.size(), 1);
    QCOMPARE(m_server.RequestCount("/words"), TAnnotationService::MostAtOnce + 1);
  }

 private:
  static QByteArray Json(const QString &word, const QString &title) {
    return QJsonDocument(QJsonArray{QJsonObject{{u"word"_s, word}, {u"title"_s, title}}}).toJson();
  }
  // "word=title>link title address|…", "broken" for no answer at all.
  static QString Told(const std::optional<TAnnotatedWords> &words) {
    if (!words) return u"broken"_s;
    QStringList told;
    for (const TAnnotatedWord &word : *words) {
      QString text = word.word + u'=' + word.title;
      for (const TAnnotationLink &link : word.links) text += u'>' + link.title + u' ' + link.address;
      told.append(text);
    }
    return told.join(u'|');
  }

  TTestServer m_server;
};

QTEST_GUILESS_MAIN(TestAnnotationAnswers)
#include "test_annotation_answers.moc"
