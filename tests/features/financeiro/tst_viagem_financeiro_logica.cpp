/*
 * Exercises the trip financial screen's rules as plain functions, with no window and no service.
 * Input rules come first (validation, typed amounts and dates, category choices), then the status
 * rules that decide which phases are open, then the texts, grouping, totals, column counts and
 * colours. Tables give each case a name, and expected values are written out by hand instead of
 * being computed with the functions under test. The description tests also run two functions
 * against each other, since what one writes the other must be able to read back.
 */
#include "features/financeiro/presentation/viagem/viagem_financeiro_logica.h"

#include <QDate>
#include <QMap>
#include <QTest>

using namespace viagem_financeiro;

// The trip financial screen's rules, each on the cases that tell it apart.
class TstViagemFinanceiroLogica : public QObject {
    Q_OBJECT

    static DespesaCategoriaItem cat(const QString& nome, bool mensal = false, bool ativo = true) {
        DespesaCategoriaItem c;
        c.nome = nome;
        c.mensal = mensal;
        c.ativo = ativo;
        return c;
    }

private Q_SLOTS:
    // The first failed check wins, in the order the user reads them.
    void validation_data() {
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("temViagem");
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<QString>("mensagem");
        // Three checks would fail here: category, amount and trip. Only the category message may
        // come out.
        QTest::newRow("no category beats no amount") << ""
                                                     << "" << false << ""
                                                     << "Selecione uma categoria";
        QTest::newRow("empty amount") << "Gelo"
                                      << "" << true << ""
                                      << "Informe um valor válido";
        QTest::newRow("zero amount") << "Gelo"
                                     << "0,00" << true << ""
                                     << "Informe um valor válido";
        QTest::newRow("unreadable amount") << "Gelo"
                                           << "abc" << true << ""
                                           << "Informe um valor válido";
        // Category and amount are good, so the missing trip is finally reported; placed earlier,
        // it would hide mistakes in the form.
        QTest::newRow("no trip after the form checks") << "Gelo"
                                                       << "1.234,56" << false << ""
                                                       << "Abra uma viagem para lançar despesas";
        // Well formed but not in the calendar, since February has no day 31.
        QTest::newRow("impossible due date") << "Gelo"
                                             << "10,00" << true << "31/02/2025"
                                             << "Informe a data de vencimento em DD/MM/AAAA";
        // A three-digit year, as when typing stops one digit early. It is refused, not read as the
        // year 202.
        QTest::newRow("partial due date") << "Gelo"
                                          << "10,00" << true << "12/03/202"
                                          << "Informe a data de vencimento em DD/MM/AAAA";
        // The due date is optional: empty passes, while a filled but unreadable one does not.
        QTest::newRow("cleared due date is fine") << "Gelo"
                                                  << "10,00" << true << ""
                                                  << "";
        // 2028 is a leap year, so 29 February exists and passes.
        QTest::newRow("whole due date") << "Gelo"
                                        << "10,00" << true << "29/02/2028"
                                        << "";
    }
    void validation() {
        QFETCH(QString, categoria);
        QFETCH(QString, valor);
        QFETCH(bool, temViagem);
        QFETCH(QString, vencimento);
        QFETCH(QString, mensagem);
        // No message means the input is valid; value_or turns that into the empty text that the
        // passing rows expect.
        QCOMPARE(validarDespesa(categoria, valor, temViagem, vencimento).value_or(QString()), mensagem);
    }

    void amountsAndDueDates() {
        // The dot groups thousands and the comma marks decimals, so "1.234,56" is 1234.56. Empty
        // text gives 0.0, the same as a typed zero, which fits the two validation rows sharing one
        // message.
        QCOMPARE(valorDigitado("1.234,56"), 1234.56);
        QCOMPARE(valorDigitado("0,10"), 0.1);
        QCOMPARE(valorDigitado(""), 0.0);
        // An empty field and a bad date are told apart by valido, not by data: empty has no date
        // and is valid, 31/02/2025 is not valid.
        QCOMPARE(vencimentoDigitado("").data, std::optional<QDate>());
        QVERIFY(vencimentoDigitado("").valido);
        QCOMPARE(vencimentoDigitado("05/03/2026").data, std::optional<QDate>(QDate(2026, 3, 5)));
        QVERIFY(!vencimentoDigitado("31/02/2025").valido); // never rolled into March
    }

    // Inactive and monthly categories are left out, one spelling per name, the chosen one kept, and an
    // accented initial sorts after the plain letters.
    void categoryOptions() {
        // Seven entries with one reason each: "gelo " repeats "Gelo" apart from case and a space,
        // "Rancho" is monthly, "Antiga" is inactive and the last name is blank. Three names
        // remain.
        const QList<DespesaCategoriaItem> lista{
            cat("Gelo"),   cat("gelo "),        cat("Óleo"),
            cat("Diesel"), cat("Rancho", true), cat("Antiga", false, false),
            cat("  ")};
        QCOMPARE(categoriasDisponiveis(lista, {}), (QStringList{"Diesel", "Gelo", "Óleo"}));
        // The chosen name is let back in although it is monthly, and takes its sorted place before
        // "Óleo" instead of being appended.
        QCOMPARE(categoriasDisponiveis(lista, "Rancho"), (QStringList{"Diesel", "Gelo", "Rancho", "Óleo"}));
        // The chosen name is offered even when the list is empty, so an expense being edited does
        // not lose its category.
        QCOMPARE(categoriasDisponiveis({}, "Isca"), QStringList{"Isca"});
        QVERIFY(categoriasDisponiveis({}, {}).isEmpty());
    }

    // Every status, for the owner and for anybody else, with and without a trip id.
    void phasesAndChip_data() {
        QTest::addColumn<QString>("status"); // "" for no loaded trip
        QTest::addColumn<bool>("semViagem");
        QTest::addColumn<bool>("dono");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("subtitulo");
        QTest::addColumn<QString>("abertas");   // P, D, A for the open phases
        QTest::addColumn<QString>("mostradas"); // D, A for the shown optional sections
        QTest::addColumn<bool>("fechada");
        const QStringList todos{"aberta",          "em_viagem", "descarregando", "conferencia_fechada",
                                "vendas_lancadas", "fechada",   "acertada"};
        // Values are read by position below: 0 chip, 1 subtitle, 2 open phases, 3 shown optional
        // sections. Keep that order when adding a status.
        const QMap<QString, QStringList> esperado{
            {"aberta", {"Pré-saída", "Financeiro da pré-saída", "P", ""}},
            {"em_viagem", {"Bloqueado", "Financeiro da viagem", "", "A"}},
            {"descarregando", {"Bloqueado", "Financeiro da viagem", "", "A"}},
            {"conferencia_fechada", {"Descarga", "Despesas de descarga", "D", "DA"}},
            {"vendas_lancadas", {"Fechar", "Fechamento financeiro", "A", "DA"}},
            {"fechada", {"Fechada", "Financeiro da viagem", "", "DA"}},
            {"acertada", {"Fechada", "Financeiro da viagem", "", "DA"}},
        };
        for (const QString& s : todos)
            for (const bool dono : {false, true}) {
                // A copy, so the owner's change below does not reach the map.
                QStringList e = esperado.value(s);
                // The owner may still post to a closed trip, in all three phases. The exception
                // ends at "acertada", where the owner gets the same empty list as anybody else.
                if (dono && s == "fechada")
                    e[2] = "PDA";
                QTest::addRow("%s %s", qPrintable(s), dono ? "owner" : "user")
                    << s << false << dono << e[0] << e[1] << e[2] << e[3]
                    << (s == "fechada" || s == "acertada");
            }
        // With no trip id and with a trip still loading there is no status in either case; only
        // semViagem separates them. The chip differs, but no phase is open in either, so nothing
        // can be posted before the status is known, not even by the owner.
        QTest::newRow("no trip id") << "" << true << true << "Sem viagem"
                                    << "Financeiro da viagem"
                                    << ""
                                    << "" << false;
        QTest::newRow("trip not loaded yet") << "" << false << true << "Pré-saída"
                                             << "Financeiro da pré-saída"
                                             << ""
                                             << "" << false;
    }
    void phasesAndChip() {
        QFETCH(QString, status);
        QFETCH(bool, semViagem);
        QFETCH(bool, dono);
        QFETCH(QString, chip);
        QFETCH(QString, subtitulo);
        QFETCH(QString, abertas);
        QFETCH(QString, mostradas);
        QFETCH(bool, fechada);
        // The empty status of the table becomes nullopt here and not a ViagemStatus made from an
        // empty text, which would be an unknown status instead of an absent one.
        const FaseStatus f = resolveStatus(
            status.isEmpty() ? std::nullopt : std::optional(ViagemStatus::fromJson(status)), semViagem, dono);
        QCOMPARE(f.chip, chip);
        QCOMPARE(f.subtitulo, subtitulo);
        // The flags are folded into letters so that one comparison covers them together. They are
        // added in the order P, D, A, and the table must use that order: "DA" matches, "AD" never
        // would.
        QString a;
        if (f.preSaidaAberta)
            a += 'P';
        if (f.descargaAberta)
            a += 'D';
        if (f.posChegadaAberta)
            a += 'A';
        QCOMPARE(a, abertas);
        QString m;
        if (f.mostraDescarga)
            m += 'D';
        if (f.mostraPosChegada)
            m += 'A';
        QCOMPARE(m, mostradas);
        QCOMPARE(f.fechada, fechada);
        // New expenses go to the first open phase.
        const std::optional<QString> primeira = f.primeiraFase();
        // There is a first phase exactly when at least one is open; for a user on a trip at sea
        // there is none.
        QCOMPARE(primeira.has_value(), !abertas.isEmpty());
        // The order is pre-departure, unloading, after arrival. For the owner of a closed trip the
        // letters are "PDA", so the pre-departure phase is expected.
        if (primeira)
            QCOMPARE(*primeira, abertas.startsWith('P')   ? kPreSaida
                                : abertas.startsWith('D') ? kDescarga
                                                          : kPosChegada);
    }

    void displayName() {
        DespesaEntry e;
        // An entry with no name gets a placeholder, so its row is never blank.
        QCOMPARE(nomeExibido(e), QString("(sem fornecedor)"));
        e.nome = "Gelo Sul";
        QCOMPARE(nomeExibido(e), QString("Gelo Sul"));
    }

    void titles() {
        // Without a trip number the title falls back to the general word.
        QCOMPARE(tituloFinanceiro(12), QString("Viagem 12"));
        QCOMPARE(tituloFinanceiro(std::nullopt), QString("Financeiro"));
    }

    void metaLine_data() {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QDate>("vencimento");
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QString>("linha");
        // Empty parts are left out together with their separator, so an amount alone has no
        // trailing dot.
        QTest::newRow("amount alone") << "" << QDate() << ""
                                      << "R$ 1.234,50";
        QTest::newRow("everything") << "PIX" << QDate(2026, 3, 5) << "2026-03"
                                    << "R$ 1.234,50 · PIX · vence 05/03/26 · Ref: Mar/2026";
        // Twelve is the last valid month, where a month table indexed one off would fail.
        QTest::newRow("December reference") << "" << QDate() << "2025-12"
                                            << "R$ 1.234,50 · Ref: Dez/2025";
        // Month 13 has no name, so the raw text is shown instead of a wrong month or nothing.
        QTest::newRow("odd reference shown as it came") << "" << QDate() << "2025-13"
                                                        << "R$ 1.234,50 · Ref: 2025-13";
    }
    void metaLine() {
        QFETCH(QString, forma);
        QFETCH(QDate, vencimento);
        QFETCH(QString, mes);
        QFETCH(QString, linha);
        DespesaEntry e;
        e.valor = Dinheiro(1234.5);
        e.formaPagamentoNome = forma;
        // The column holds a plain QDate, so an invalid one means "no due date"; the optional is
        // then left unset rather than filled with an invalid date.
        if (vencimento.isValid())
            e.vencimento = vencimento;
        e.competenciaMes = mes;
        // The namespace is spelled out because this slot has the same name, and inside the class
        // the plain name would find the slot.
        QCOMPARE(viagem_financeiro::metaLine(e), linha);
    }

    // The entry as shown: the supplier's name first, the reference month cut to yyyy-MM, a bad date none.
    void entryFromTheService() {
        Despesa d;
        d.id = "d1";
        d.categoria = "Gelo";
        d.descricao = "Gelo Sul - escamas";
        d.fornecedorId = "f1";
        d.fornecedorNome = "Gelo Sul";
        // 30 February does not exist. The service's data field feeds the entry's vencimento, which
        // must come out empty and not moved to March.
        d.data = "2026-02-30";
        d.competenciaMes = "2026-03-01";
        d.origem = "viagem_descarga";
        DespesaEntry e = DespesaEntry::fromApi(d);
        QCOMPARE(e.nome, QString("Gelo Sul"));
        QCOMPARE(e.vencimento, std::optional<QDate>());
        QCOMPARE(e.competenciaMes, QString("2026-03"));
        // Without a supplier name the description takes its place. The month is shortened next:
        // "2026-03-01" gave "2026-03", but "2026" has no month to keep and gives an empty text.
        d.fornecedorNome.reset();
        d.competenciaMes = "2026";
        e = DespesaEntry::fromApi(d);
        QCOMPARE(e.nome, QString("Gelo Sul - escamas"));
        QCOMPARE(e.competenciaMes, QString());
    }

    // A save writes the supplier and the note; an edit takes the note back out, so saving it again keeps it.
    void descriptionAndNote_data() {
        QTest::addColumn<QString>("fornecedor");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QString>("descricao");
        QTest::newRow("supplier and note") << "Posto Sul"
                                           << "  diesel  "
                                           << "Posto Sul - diesel";
        QTest::newRow("note alone") << ""
                                    << "diesel"
                                    << "diesel";
        QTest::newRow("supplier alone") << "Posto Sul"
                                        << ""
                                        << "Posto Sul";
        // A blank note counts as none, and with no supplier either the category becomes the
        // description, so it is not saved empty.
        QTest::newRow("neither") << ""
                                 << " "
                                 << "Combustível";
        // The note contains the separator itself. Taking it back out must remove just the
        // supplier's part, giving "a - b" and not "b".
        QTest::newRow("note with the separator") << "Posto Sul"
                                                 << "a - b"
                                                 << "Posto Sul - a - b";
    }
    void descriptionAndNote() {
        QFETCH(QString, fornecedor);
        QFETCH(QString, nota);
        QFETCH(QString, descricao);
        QCOMPARE(descricaoDespesa(fornecedor, nota, "Combustível"), descricao);
        DespesaEntry e;
        e.categoria = "Combustível";
        e.descricao = descricao;
        // The entry is rebuilt as it would come back from the service: a supplier id only when
        // there is a supplier, and the description as the name when there is none.
        if (!fornecedor.isEmpty())
            e.fornecedorId = "f1";
        e.nome = fornecedor.isEmpty() ? descricao : fornecedor;
        // In the "neither" row the description is just the category, so the note must come back
        // empty; otherwise editing would show "Combustível" as if the user had typed it.
        QCOMPARE(observacaoDaDescricao(e), nota.trimmed());
        // Saving again with the extracted note must give the same text, or each edit would repeat
        // the supplier or lose part of the note.
        QCOMPARE(descricaoDespesa(fornecedor, observacaoDaDescricao(e), "Combustível"), descricao);
    }

    // Phases by origin and categories by exact text, in order of appearance; every origin counts in the
    // total.
    void grouping() {
        // Builds an entry with the three fields that grouping and totals are checked on.
        auto e = [](const QString& origem, const QString& categoria, double valor) {
            DespesaEntry x;
            x.origem = origem;
            x.categoria = categoria;
            x.valor = Dinheiro(valor);
            return x;
        };
        const QList<DespesaEntry> lista{e(kPreSaida, "Gelo", 10.1), e(kPreSaida, "gelo", 0.2),
                                        e(kPreSaida, "Gelo", 5), e("avulsa", "Outro", 100),
                                        e(kPosChegada, "Diesel", 1)};
        const PorFase p = splitDespesas(lista);
        // Three plus none plus one makes four of the five entries: "avulsa" belongs to no phase
        // and is in none of the lists.
        QCOMPARE(p.preSaida.size(), 3);
        QCOMPARE(p.descarga.size(), 0);
        QCOMPARE(p.posChegada.size(), 1);
        // "Gelo" takes the first and third entries and "gelo" stays apart. The category choices
        // merge such spellings, the grouping does not.
        const auto grupos = porCategoria(p.preSaida);
        QCOMPARE(grupos.size(), 2);
        QCOMPARE(grupos[0].first, QString("Gelo"));
        QCOMPARE(grupos[0].second.size(), 2);
        QCOMPARE(grupos[1].first, QString("gelo"));
        // 10.1 + 0.2 + 5 + 100 + 1 = 116.3, so the entry outside the phases is counted. QCOMPARE
        // compares doubles with a tolerance, which absorbs binary rounding.
        QCOMPARE(totalGeral(lista).valor(), 116.3);
    }

    void shortcutColumns_data() {
        QTest::addColumn<int>("largura");
        QTest::addColumn<int>("colunas");
        // Each limit is tried on both sides: 767 gives two columns and 768 three, 1439 gives three
        // and 1440 four.
        QTest::newRow("700") << 700 << 2;
        QTest::newRow("767") << 767 << 2;
        QTest::newRow("768") << 768 << 3;
        QTest::newRow("1000") << 1000 << 3;
        QTest::newRow("1439") << 1439 << 3;
        QTest::newRow("1440") << 1440 << 4;
    }
    void shortcutColumns() {
        QFETCH(int, largura);
        QFETCH(int, colunas);
        QCOMPARE(colunasAtalhos(largura), colunas);
    }

    // The result by its sign (0 counts as success), the expenses always as a cost.
    void statementColours() {
        // The first flag marks a cost and the second asks for the colour by sign. So +500 as a
        // cost is negative, -0.01 by sign is negative, and -500 with neither flag stays normal.
        QCOMPARE(tomDre(Dinheiro(0), false, true), TomValor::Positivo);
        QCOMPARE(tomDre(Dinheiro(-0.01), false, true), TomValor::Negativo);
        QCOMPARE(tomDre(Dinheiro(500), true, false), TomValor::Negativo);
        QCOMPARE(tomDre(Dinheiro(-500), false, false), TomValor::Normal);
    }
};

QTEST_MAIN(TstViagemFinanceiroLogica)
#include "tst_viagem_financeiro_logica.moc"
