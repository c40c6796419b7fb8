/*
 * Drives the HTTP finance repository through its FinanceiroRepository interface and checks both
 * ends of the exchange: what the caller gets back and what the service received. Each test scripts
 * the answers first, builds the repository on that service's http object, awaits the calls one
 * after another, and then compares results, exception texts or recorded requests. Recorded calls
 * are matched by position, so the order of the awaits is part of what a test states. No service or
 * repository is shared between tests.
 */
#include "core/http/app_exception.h"
#include "core/http/paged_list_reader.h"
#include "features/financeiro/data/financeiro_repository.h"
#include "scripted_service.h"
#include "support/wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The finance calls against a loopback service that answers what each test writes.
namespace {

// The index goes into the id, so movimento(7) is "m7" and a joined list shows where each item came
// from. The other fields stay constant.
QJsonObject movimento(int i) {
    return QJsonObject{{"id", QStringLiteral("m%1").arg(i)},
                       {"tipo", "entrada"},
                       {"valor", 1.5},
                       {"descricao", "d"},
                       {"data", "2024-01-01"}};
}

// Ids run from "from" to from + count - 1: movimentos(400, 13) holds m400 to m412. A count of 0
// gives an empty array.
QJsonArray movimentos(int from, int count) {
    QJsonArray a;
    for (int i = 0; i < count; ++i)
        a.append(movimento(from + i));
    return a;
}

// Text that does not parse, or whose top level is not an object, comes back as an empty object
// rather than as a failure.
QJsonObject bodyOf(const ScriptedCall& c) {
    return QJsonDocument::fromJson(c.body).object();
}

// Turns the outcome into text that a single comparison can check. The marker at the end keeps a
// call that succeeded apart from one that failed with an empty message. Exceptions other than
// AppException go on to the test. The task is taken by value and moved on because QCoro tasks
// cannot be copied.
QString failureOf(QCoro::Task<> task) {
    try {
        testsupport::await(std::move(task));
    } catch (const AppException& e) {
        return e.message();
    }
    return QStringLiteral("<no failure>");
}

} // namespace

// QTest runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and fetches its columns by name, so names and types
// must agree on both sides.
class TstFinanceiroRepository : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pages are described as "a:N" (a bare list of N), "p:N" (a page object of N without total) or
    // "p:N/T" (with the JSON text T as total).
    void paging_data() {
        // Entry 0 of "pages" answers page 1, entry 1 answers page 2, and so on. "requests" is how
        // many pages may be asked for, "items" the length of the joined list.
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("items");
        // The second list is there to be left unread: asking for page 2 would make two requests
        // and 500 items.
        QTest::newRow("a bare list of 250 is one page") << QStringList{"a:250", "a:250"} << 1 << 250;
        // Without a total, a page below 200 ends the reading: 200 + 200 + 13 = 413.
        QTest::newRow("200, 200, 13 without total") << QStringList{"p:200", "p:200", "p:13"} << 3 << 413;
        // After two pages 400 items are in and the total is reached, so the full third page must
        // not be requested.
        QTest::newRow("integer total stops at it")
            << QStringList{"p:200/400", "p:200/400", "p:200/400"} << 2 << 400;
        // 400.5 is no whole number, so reaching 400 items does not stop the reading. The empty
        // third page does.
        QTest::newRow("fractional total is ignored")
            << QStringList{"p:200/400.5", "p:200/400.5", "p:0/400.5"} << 3 << 400;
        // The total is a JSON string here, so the third page is still asked for and its 7 items
        // make 407.
        QTest::newRow("text total is ignored")
            << QStringList{"p:200/\"400\"", "p:200/\"400\"", "p:7"} << 3 << 407;
        // Page 1 says 400 and page 2 says null. The null must not erase the 400, or the third page
        // would be fetched as well.
        QTest::newRow("an earlier integer total stays")
            << QStringList{"p:200/400", "p:200/null", "p:200"} << 2 << 400;
        QTest::newRow("short first page") << QStringList{"p:3"} << 1 << 3;
        // The "o" kind sends the text after the colon as the whole body. Missing items, and null
        // items in the next row, both read as an empty page.
        QTest::newRow("page without items") << QStringList{"o:{}"} << 1 << 0;
        QTest::newRow("page with null items") << QStringList{"o:{\"items\":null,\"total\":0}"} << 1 << 0;
    }
    void paging() {
        QFETCH(QStringList, pages);
        QFETCH(int, requests);
        QFETCH(int, items);
        ScriptedService service([pages](const ScriptedCall& c) {
            const int page = c.query.queryItemValue("page").toInt();
            // Pages count from 1 and the list from 0. Past the end of the script an empty page is
            // answered, so reading too far shows up as a wrong request count instead of going on
            // without end.
            const QString spec = pages.value(page - 1, QStringLiteral("p:0"));
            const QString kind = spec.left(1);
            // For "p:200/400" the kind is "p" and the rest "200/400". The part before the slash is
            // the item count, the part after it the total.
            const QString rest = spec.mid(2);
            if (kind == "o")
                return ScriptedAnswer{200, rest.toUtf8()};
            const int n = rest.section('/', 0, 0).toInt();
            // The offset assumes full pages of 200 before this one, so page 3 starts at m400 and
            // ids continue across pages.
            const QJsonArray list = movimentos((page - 1) * 200, n);
            if (kind == "a")
                return ScriptedAnswer{200, jsonText(list)};
            // The object is put together as text so that the total can be any JSON, such as null
            // or a quoted number.
            QByteArray body = "{\"items\":" + jsonText(list);
            if (rest.contains('/'))
                body += ",\"total\":" + rest.section('/', 1).toUtf8();
            return ScriptedAnswer{200, body + "}"};
        });
        HttpFinanceiroRepository impl(service.http);
        FinanceiroRepository& repo = impl;
        const QList<MovimentoCaixa> got = testsupport::await(repo.listMovimentos());
        QCOMPARE(got.size(), items);
        QCOMPARE(service.calls().size(), requests);
        // Ids m0, m1, m2 and so on in sequence show that pages were joined in order, with no item
        // lost or repeated.
        for (int i = 0; i < got.size(); ++i)
            QCOMPARE(got[i].id, QStringLiteral("m%1").arg(i));
        // 200 is also the full page in the rows and the offset above. A change of page size has to
        // be made in all of these places.
        for (const ScriptedCall& c : service.calls())
            QCOMPARE(c.query.queryItemValue("size"), QStringLiteral("200"));
    }

    void pagesOfTheWrongShapeFail_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("null body") << QByteArray("null");
        QTest::newRow("a text") << QByteArray("\"x\"");
        // Null items pass as an empty page in the paging test, but items of another JSON type are
        // refused.
        QTest::newRow("items an object") << QByteArray(R"({"items":{}})");
        QTest::newRow("an element not an object") << QByteArray("[1]");
    }
    void pagesOfTheWrongShapeFail() {
        QFETCH(QByteArray, body);
        ScriptedService service([body](const ScriptedCall&) { return ScriptedAnswer{200, body}; });
        HttpFinanceiroRepository impl(service.http);
        FinanceiroRepository& repo = impl;
        bool failedAsShape = false;
        // The order of the handlers matters. An AppException is taken by the first one and leaves
        // the flag false, as does a call that does not fail, so only another standard exception
        // passes the test.
        try {
            testsupport::await(repo.listContasPagar(std::nullopt));
        } catch (const AppException&) {
        } catch (const std::exception&) {
            failedAsShape = true; // passes through unchanged, without the operation's fallback text
        }
        QVERIFY(failedAsShape);
    }

    void aLaterPageFailingFailsTheWhole() {
        ScriptedService service([](const ScriptedCall& c) {
            if (c.query.queryItemValue("page") == "2")
                return ScriptedAnswer{500, "{}"};
            // A full page without a total makes the reader go on to page 2, which answers 500. The
            // 200 items already read must not come back as a partial result.
            return ScriptedAnswer{200, "{\"items\":" + jsonText(movimentos(0, 200)) + "}"};
        });
        HttpFinanceiroRepository impl(service.http);
        FinanceiroRepository& repo = impl;
        // Stays empty if nothing is thrown, which the comparison below then reports.
        QString message;
        try {
            testsupport::await(repo.listMovimentos(QStringLiteral("b1")));
        } catch (const AppException& e) {
            message = e.message();
        }
        QCOMPARE(message, QStringLiteral("Servico indisponivel no momento. Tente novamente em instantes."));
    }

    void filtersGivenAreSentAndOthersLeftOut() {
        // A bare list ends the paging after one request, so each of the three awaits makes exactly
        // one call and the indexes 0 to 2 line up with them.
        ScriptedService service([](const ScriptedCall&) { return ScriptedAnswer{200, "[]"}; });
        HttpFinanceiroRepository impl(service.http);
        FinanceiroRepository& repo = impl;
        testsupport::await(repo.listMovimentos(QStringLiteral("b1"), std::nullopt, QStringLiteral("f1"),
                                               QStringLiteral("2024-01-01"), std::nullopt));
        testsupport::await(repo.listDespesas(QStringLiteral("pendente"), std::nullopt, std::nullopt));
        testsupport::await(repo.listCaixaCheques(std::nullopt));
        const QList<ScriptedCall> calls = service.calls();
        QCOMPARE(calls[0].path, QStringLiteral("/caixa"));
        QCOMPARE(calls[0].query.queryItemValue("barco_id"), QStringLiteral("b1"));
        QCOMPARE(calls[0].query.queryItemValue("fornecedor_id"), QStringLiteral("f1"));
        QCOMPARE(calls[0].query.queryItemValue("data_inicio"), QStringLiteral("2024-01-01"));
        // queryItemValue gives an empty text both for a missing item and for an empty one, so
        // absence has to be asked with hasQueryItem.
        QVERIFY(!calls[0].query.hasQueryItem("origem"));
        QVERIFY(!calls[0].query.hasQueryItem("data_fim"));
        QCOMPARE(calls[0].query.queryItemValue("page"), QStringLiteral("1"));
        QCOMPARE(calls[1].query.queryItemValue("status"), QStringLiteral("pendente"));
        QVERIFY(!calls[1].query.hasQueryItem("barco_id"));
        // The wallet is not paged.
        QCOMPARE(calls[2].path, QStringLiteral("/caixa-cheques"));
        QVERIFY(!calls[2].query.hasQueryItem("page"));
    }

    void walletMustBeABareList() {
        // The paged lists accept this object as an empty page; the wallet has to refuse it.
        ScriptedService service([](const ScriptedCall&) { return ScriptedAnswer{200, R"({"items":[]})"}; });
        HttpFinanceiroRepository impl(service.http);
        FinanceiroRepository& repo = impl;
        // The reading error arrives under its own type, not wrapped in an AppException. Another
        // type, or no exception, fails the test.
        QVERIFY_THROWS_EXCEPTION(JsonReadError, testsupport::await(repo.listCaixaCheques(std::nullopt)));
    }

    void errorTexts_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // For 403 and 500 a fixed text wins over the message the server sent.
        QTest::newRow("403 whatever the body")
            << 403 << QByteArray(R"({"message":"Proibido"})")
            << QStringLiteral("Você ainda não tem permissão para fazer isso.");
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"x"})")
                             << QStringLiteral(
                                    "Servico indisponivel no momento. Tente novamente em instantes.");
        // An empty object carries no message, so the text of the operation itself is used.
        QTest::newRow("400 without message")
            << 400 << QByteArray("{}") << QStringLiteral("Erro ao pagar conta");
        QTest::newRow("409 with message")
            << 409 << QByteArray(R"({"message":"Conta já paga."})") << QStringLiteral("Conta já paga.");
        // The message is also found one level down, inside "detail".
        QTest::newRow("422 with detail message")
            << 422 << QByteArray(R"({"detail":{"message":"Valor inválido"}})")
            << QStringLiteral("Valor inválido");
    }
    void errorTexts() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        ScriptedService service([=](const ScriptedCall&) { return ScriptedAnswer{status, body}; });
        HttpFinanceiroRepository impl(service.http);
        FinanceiroRepository& repo = impl;
        QCOMPARE(failureOf(repo.pagarConta("p1", "2024-05-01", "k", 10.0)), expected);
    }

    void everyOperationHasItsFallback_data() {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("fallback");
        // The position in this list is the operation number used by the switch and the if chain
        // below, so a text added in the middle shifts every later one. Operations 14 and 15 share
        // a text, and so do 25 and 26.
        const QStringList texts = {"Erro ao registrar acerto de caixa",
                                   "Erro ao transferir entre caixas",
                                   "Erro ao registrar emprestimo",
                                   "Erro ao compensar cheque",
                                   "Erro ao atualizar contas vencidas",
                                   "Erro ao solicitar autorização",
                                   "Erro ao autorizar pagamento",
                                   "Erro ao recusar autorização",
                                   "Erro ao voltar conta para a pagar",
                                   "Erro ao excluir conta a pagar",
                                   "Erro ao montar pacote de cheques",
                                   "Erro ao receber conta",
                                   "Erro ao estornar recebimento",
                                   "Erro ao excluir conta a receber",
                                   "Erro ao excluir despesa",
                                   "Erro ao excluir despesa",
                                   "Erro ao aprovar despesa",
                                   "Erro ao recusar despesa",
                                   "Erro ao listar movimentos",
                                   "Erro ao listar contas a pagar",
                                   "Erro ao listar contas a receber",
                                   "Erro ao listar despesas",
                                   "Erro ao listar Caixa Cheque",
                                   "Erro ao carregar consolidado financeiro",
                                   "Erro ao criar despesa",
                                   "Erro ao atualizar despesa",
                                   "Erro ao atualizar despesa"};
        // The number in the row name keeps rows with the same text apart.
        for (int i = 0; i < texts.size(); ++i)
            QTest::addRow("%d %s", i, qPrintable(texts[i])) << i << texts[i];
    }
    void everyOperationHasItsFallback() {
        QFETCH(int, op);
        QFETCH(QString, fallback);
        // A 400 without a message is the answer that brings out the operation's own text.
        ScriptedService service([](const ScriptedCall&) { return ScriptedAnswer{400, "{}"}; });
        HttpFinanceiroRepository impl(service.http);
        FinanceiroRepository& r = impl;
        // Holds the operations whose task carries no value, so that one return type fits them all.
        // A task that yields a list, as listMovimentos does, cannot be returned as Task<>, so the
        // remaining operations are awaited directly below.
        const auto run = [&]() -> QCoro::Task<> {
            switch (op) {
            case 0:
                return r.registrarAcertoCaixa("b", "entrada", 1, "j", "k");
            case 1:
                return r.transferirEntreCaixas("a", "b", 1, "j", "k");
            case 2:
                return r.registrarEmprestimoCaixa("b", std::nullopt, 1, "v", "d", "k");
            case 3:
                return r.compensarCheque("c", "k");
            case 4:
                return r.atualizarContasVencidas();
            case 5:
                return r.solicitarAutorizacao("p", "k");
            case 6:
                return r.autorizarPagamento("p", 1, "k");
            case 7:
                return r.recusarAutorizacao("p");
            case 8:
                return r.reabrirContaPagar("p", "k");
            case 9:
                return r.deleteContaPagar("p", "k");
            case 10:
                return r.montarPacoteCheque("p", {}, {}, Dinheiro(), "k");
            case 11:
                return r.receberConta("c", "PIX", "k", {});
            case 12:
                return r.reabrirContaReceber("c", "k");
            case 13:
                return r.deleteContaReceber("c", "k");
            case 14:
                return r.deleteDespesa("d", "k");
            case 15:
                return r.deleteDespesaAvulsa("d", "k");
            case 16:
                return r.aprovarDespesa("d", 1);
            case 17:
                return r.recusarDespesa("d");
            }
            // A number without a case ends here with an exception the AppException handler does
            // not take, so the row fails instead of comparing an empty text.
            throw std::logic_error("no such operation");
        };
        QString message;
        try {
            // 18 is the number of cases in the switch, 0 to 17. Adding a case moves this limit and
            // the numbers after it.
            if (op < 18) {
                testsupport::await(run());
            } else if (op == 18) {
                testsupport::await(r.listMovimentos());
            } else if (op == 19) {
                testsupport::await(r.listContasPagar(std::nullopt));
            } else if (op == 20) {
                testsupport::await(r.listContasReceber(std::nullopt));
            } else if (op == 21) {
                testsupport::await(r.listDespesas());
            } else if (op == 22) {
                testsupport::await(r.listCaixaCheques(std::nullopt));
            } else if (op == 23) {
                testsupport::await(r.getConsolidadoFinanceiro());
            } else if (op == 24) {
                testsupport::await(r.createDespesa({}, "k"));
            } else if (op == 25) {
                testsupport::await(r.updateDespesa("d", {}));
            } else {
                testsupport::await(r.updateDespesaAvulsa("d", "b", "c", "d", 1, "x", "o"));
            }
        } catch (const AppException& e) {
            message = e.message();
        }
        QCOMPARE(message, fallback);
    }

    void writeBodiesAndKeys() {
        ScriptedService service([](const ScriptedCall& c) {
            if (c.path.startsWith("/despesas") && c.method != "DELETE")
                return ScriptedAnswer{200, R"({"id":"d1","barco_id":"b1"})"};
            return ScriptedAnswer{200, "{}"};
        });
        HttpFinanceiroRepository impl(service.http);
        FinanceiroRepository& r = impl;
        // An amount of zero is still an amount and is sent as "valor":0. The next call gives none,
        // and its body has no "valor" at all.
        testsupport::await(r.pagarConta("p1", "2024-05-01", "key-pay", 0.0));
        testsupport::await(r.pagarConta("p1", "2024-05-02", "key-bundle"));
        testsupport::await(r.receberConta("c1", "PIX", "key-r1", {}));
        // With a list of payments, each entry names its own form and the "PIX" argument is not
        // sent. With the empty list of the call before, "PIX" is all the body holds.
        testsupport::await(
            r.receberConta("c1", "PIX", "key-r2",
                           {{"Dinheiro", Dinheiro(10), std::nullopt, std::nullopt},
                            {"CH", Dinheiro(5.5), QStringLiteral("77"), QStringLiteral("2024-08-01")}}));
        // The trip is left unset on purpose, and the same value goes to both calls: creating
        // leaves "viagem_id" out, updating sends it as null.
        FinanceiroRepository::NovaDespesa semViagem;
        semViagem.barcoId = "b1";
        semViagem.categoria = "Gelo";
        semViagem.data = "2024-05-01";
        semViagem.descricao = "Gelo";
        semViagem.origem = "caixa_13";
        semViagem.valor = Dinheiro(12.5);
        testsupport::await(r.createDespesa(semViagem, "key-d"));
        testsupport::await(r.updateDespesa("d1", semViagem));
        testsupport::await(
            r.registrarEmprestimoCaixa("b1", std::nullopt, 100, "2024-09-01", "Emprestimo", "key-e"));
        testsupport::await(r.reabrirContaPagar("p1", "key-r"));
        // Unlike optional values, the empty credit list and the zero complement are sent, as []
        // and 0.
        testsupport::await(r.montarPacoteCheque("p1", {"c1", "c2"}, {}, Dinheiro(), "key-m"));

        const QList<ScriptedCall> c = service.calls();
        // A failed QCOMPARE leaves the function, so the indexes 0 to 8 below are in range once
        // this passes.
        QCOMPARE(c.size(), 9);
        QCOMPARE(c[0].path, QStringLiteral("/contas-pagar/p1/pagar"));
        // Bodies are compared byte for byte, so the order of the keys and the way numbers are
        // written count too: 0.0 goes out as 0.
        QCOMPARE(c[0].body, QByteArray(R"({"valor":0,"data_pagamento":"2024-05-01"})"));
        QCOMPARE(c[0].idempotencyKey, QStringLiteral("key-pay"));
        QCOMPARE(c[1].body, QByteArray(R"({"data_pagamento":"2024-05-02"})"));
        QCOMPARE(c[2].body, QByteArray(R"({"forma_pagamento":"PIX"})"));
        // The cash entry has no cheque number or due date, and both keys are left out rather than
        // sent as null.
        QCOMPARE(c[3].body, QByteArray(R"({"pagamentos":[{"forma_pagamento":"Dinheiro","valor":10},)"
                                       R"({"forma_pagamento":"CH","valor":5.5,"numero_cheque":"77",)"
                                       R"("vencimento_cheque":"2024-08-01"}]})"));
        QCOMPARE(c[4].body,
                 QByteArray(R"({"barco_id":"b1","categoria":"Gelo","descricao":"Gelo","valor":12.5,)"
                            R"("data":"2024-05-01","origem":"caixa_13"})"));
        QCOMPARE(c[4].idempotencyKey, QStringLiteral("key-d"));
        QCOMPARE(c[5].method, QStringLiteral("PUT"));
        QCOMPARE(c[5].body,
                 QByteArray(R"({"barco_id":"b1","viagem_id":null,"categoria":"Gelo","descricao":"Gelo",)"
                            R"("valor":12.5,"data":"2024-05-01","origem":"caixa_13"})"));
        // Only creating an expense carries a key; updating one takes none and must send none.
        QVERIFY(!c[5].hasIdempotencyKey);
        QCOMPARE(bodyOf(c[6]).keys().contains("fornecedor_id"), false);
        QCOMPARE(c[6].body, QByteArray(R"({"barco_id":"b1","valor":100,"vencimento":"2024-09-01",)"
                                       R"("descricao":"Emprestimo"})"));
        // The reopening carries its intent's key, so a resend by the network layer is harmless.
        QCOMPARE(c[7].idempotencyKey, QStringLiteral("key-r"));
        QCOMPARE(c[8].body, QByteArray(R"({"conta_pagar_id":"p1","cheque_ids":["c1","c2"],"credito_ids":[],)"
                                       R"("complemento_dinheiro":0})"));
    }
};

// Supplies the main function that runs the slots. The .moc include after it is needed because a
// Q_OBJECT class is declared in this source file rather than in a header.
QTEST_MAIN(TstFinanceiroRepository)
#include "tst_financeiro_repository.moc"
