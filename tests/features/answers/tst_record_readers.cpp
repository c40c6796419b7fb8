/*
 * Checks record readers with a table of rows, each holding the name of a JSON answer, a function
 * that reads it and the lines expected from it. The single test function loads the answer from the
 * resources, parses it and hands the document to the row's function. That function builds the
 * record through its own reader and lists chosen fields with Campos, and the two lists are
 * compared as a whole. Amounts pass through cents and other quantities through qtd, so the
 * expected values can be written exactly.
 */
#include "core/numeros/dinheiro.h"
#include "features/acertos/data/acerto_persistido.h"
#include "features/auth/data/login_models.h"
#include "features/auth/data/organization_context.h"
#include "features/cadastros/data/cadastro_items.h"
#include "features/cadastros/data/cadastros_repository.h"
#include "features/cadastros/data/caixa_reserva_item.h"
#include "features/cadastros/data/despesa_fixa_item.h"
#include "features/cadastros/data/pescador_item.h"
#include "features/financeiro/data/consolidado_financeiro.h"
#include "features/financeiro/data/financeiro_models.h"
#include "features/relatorios/data/rel_cliente_providers.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/data/rel_fornecedor_providers.h"
#include "features/relatorios/data/rel_producao_providers.h"
#include "features/relatorios/data/rel_vales_providers.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "features/viagens/data/models/viagem.h"
#include "features/viagens/data/models/viagem_producao.h"
#include "features/viagens/data/models/viagem_vendas.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>
#include <optional>

// Each record reader fed the answer the stand-in gave for its read (tests/features/answers, recorded over
// HTTP by scripts/record_answers, lists cut to three entries), with the fields the screens and engines rely
// on checked against the recorded values. A renamed key, a number sent as text or a changed shape shows here,
// at the reader, instead of as a zero on a screen.
namespace {

// Money compared in whole cents, whether a record carries it as a double or as Dinheiro.
qint64 cents(double v) {
    // Rounds instead of truncating, because many decimal amounts have no exact double: 19.9 * 100
    // comes out slightly below 1990, and a plain cast would give 1989.
    return qRound64(v * 100);
}
// Goes through the double overload, so both ways of holding money are rounded by the same rule and
// can share the same expected figures.
qint64 cents(const Dinheiro& v) {
    return cents(v.valor());
}
template <class T> std::optional<qint64> cents(const std::optional<T>& v) {
    return v ? std::optional<qint64>(cents(*v)) : std::nullopt;
}

// The checked fields of one record as "name=value" lines, so a failing row names the field that moved.
class Campos {
public:
    // Each call returns the object itself, so the fields of a record can be listed in one chain.
    // Their order is the order of the lines, and the expected list has to follow it.
    Campos& operator()(const char* nome, const QString& v) { return add(nome, v); }
    Campos& operator()(const char* nome, const std::optional<QString>& v) {
        return add(nome, v.value_or(QStringLiteral("<none>")));
    }
    Campos& operator()(const char* nome, qint64 v) { return add(nome, QString::number(v)); }
    // Booleans need a method of their own. Given to operator() a bool would convert to qint64
    // without complaint and print as 1 or 0 instead of sim or não.
    Campos& flag(const char* nome, bool v) {
        return add(nome, v ? QStringLiteral("sim") : QStringLiteral("não"));
    }
    Campos& operator()(const char* nome, std::optional<qint64> v) {
        return add(nome, v ? QString::number(*v) : QStringLiteral("<none>"));
    }
    // A quantity (kilograms, units, shares, percentages), never money.
    Campos& qtd(const char* nome, double v) { return add(nome, QString::number(v, 'g', 12)); }
    // Both qtd overloads print 12 significant digits, enough for 109637.478 and few enough to hide
    // binary noise; a whole number such as 40 comes out without decimals. Passing a double to
    // operator() instead would convert it to qint64 and cut 270.9 down to 270.
    Campos& qtd(const char* nome, std::optional<double> v) {
        return v ? qtd(nome, *v) : add(nome, QStringLiteral("<none>"));
    }
    // Returns the list by value, so it can be taken from a temporary Campos at the end of a chain
    // and outlives it.
    QStringList linhas() const { return m_linhas; }

private:
    Campos& add(const char* nome, const QString& v) {
        // Field names are read as Latin-1, so they should stay plain ASCII. Values are already
        // QString and may carry accents.
        m_linhas << QString::fromLatin1(nome) + u'=' + v;
        return *this;
    }
    QStringList m_linhas;
};

using Leitor = std::function<QStringList(const QJsonDocument&)>;

// Takes the first record from either shape of list answer: a bare array, or an object with the
// list under items. When the list is absent or empty the result is an empty object and not an
// error, so it is left to the record's reader or to the expected lines to show the problem.
QJsonObject primeiro(const QJsonDocument& d) {
    const QJsonArray lista = d.isArray() ? d.array() : d.object().value(QLatin1String("items")).toArray();
    return lista.first().toObject();
}

} // namespace

// Lets a reader function travel as a value in a Qt Test table. The macro specialises a Qt template
// and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Leitor)

class TstRecordReaders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row names the answer, gives the function that reads it and lists the expected lines in
    // the order the function adds them. To check another field, add it to the chain and to the
    // list at the same position; a missing or extra line fails the row.
    void readsRecordedAnswer_data() {
        QTest::addColumn<QString>("resposta");
        // The type given here must be the exact type streamed into the row, which is why each
        // lambda is wrapped in Leitor. A bare lambda has a type of its own and would not match the
        // column.
        QTest::addColumn<Leitor>("leitor");
        QTest::addColumn<QStringList>("esperado");

        // ---- sign-in
        QTest::newRow("sign-in") << "sessao_login" << Leitor([](const QJsonDocument& d) {
            const LoginResponse l = LoginResponse::fromJson(d.object());
            return Campos()("accessToken", l.accessToken)("refreshToken", l.refreshToken)("papel", l.papel)(
                       "contaId", l.contaId)("nome", l.nome)("usuarioId", l.usuarioId)
                .flag("isAccountOwner", l.isAccountOwner)("contaNome", l.contaNome)
                .linhas();
        }) << QStringList{"accessToken=<token>",  "refreshToken=<token>",
                          "papel=admin",          "contaId=5c099267-2fb5-5771-8132-9290f05ee220",
                          "nome=Ricardo Almeida", "usuarioId=e44c102d-de25-5921-8a0e-538ca786e72e",
                          "isAccountOwner=sim",   "contaNome=Pescados Boa Maré Ltda"};
        // Ties in with the sign-in row: the same user id appears in both, and the organisation's
        // id and name here equal contaId and contaNome there. The two readers must agree on them
        // although they fill different records.
        QTest::newRow("session context") << "sessao_contexto" << Leitor([](const QJsonDocument& d) {
            const OrganizationContext c = OrganizationContext::fromJson(d.object());
            return Campos()("papel", c.usuario.papel)
                .flag("isAccountOwner", c.usuario.isAccountOwner)("usuarioId", c.usuario.id)(
                    "organizacaoId", c.organizacao.id)("organizacaoNome", c.organizacao.nome)
                .linhas();
        })
                                         << QStringList{"papel=admin", "isAccountOwner=sim",
                                                        "usuarioId=e44c102d-de25-5921-8a0e-538ca786e72e",
                                                        "organizacaoId=5c099267-2fb5-5771-8132-9290f05ee220",
                                                        "organizacaoNome=Pescados Boa Maré Ltda"};

        // ---- registers
        QTest::newRow("buyer") << "compradores" << Leitor([](const QJsonDocument& d) {
            // Two readers are run on the same entry. The line named vendas is the id from the
            // light CompradorApiItem, not a sales figure, and it has to equal the id read by
            // CompradorItem.
            const CompradorItem c = CompradorItem::fromJson(primeiro(d));
            return Campos()("id", c.id)("nome", c.nome)("doc", c.doc)("tel", c.tel)("email", c.email)(
                       "cidade", c.cidade)
                .flag("ativo", c.ativo)("vendas", CompradorApiItem::fromJson(primeiro(d)).id)
                .linhas();
        })
                               << QStringList{"id=c3a80df0-e672-578a-b586-7d95eb9935a1",
                                              "nome=Peixaria Central",
                                              "doc=12.345.678/0001-90",
                                              "tel=(47) 99876-5432",
                                              "email=",
                                              "cidade=Itajaí/SC",
                                              "ativo=sim",
                                              "vendas=c3a80df0-e672-578a-b586-7d95eb9935a1"};
        // The categoria line comes from the light FornecedorApiItem, while the other lines come
        // from the full FornecedorItem, so a failure on that line points at a different reader
        // from the rest.
        QTest::newRow("supplier") << "fornecedores" << Leitor([](const QJsonDocument& d) {
            const FornecedorItem f = FornecedorItem::fromJson(primeiro(d));
            return Campos()("id", f.id)("nome", f.nome)("cidade", f.cidade)(
                       "formaPagamento", f.formaPagamento)("observacoes", f.observacoes)
                .flag("ativo", f.ativo)("categoria", FornecedorApiItem::fromJson(primeiro(d)).categoria)
                .linhas();
        })
                                  << QStringList{"id=3e2d7218-5627-538e-a7da-1c1e0add8d62",
                                                 "nome=Gelo Sul",
                                                 "cidade=Itajaí/SC",
                                                 "formaPagamento=PIX",
                                                 "observacoes=",
                                                 "ativo=sim",
                                                 "categoria=Gelo"};
        // The default price is text in this record, with a decimal point and in currency units. It
        // is compared as 28.5 and does not go through cents.
        QTest::newRow("species") << "peixes" << Leitor([](const QJsonDocument& d) {
            const PeixeItem p = PeixeItem::fromJson(primeiro(d));
            return Campos()("id", p.id)("nome", p.nome)("unidade", p.unidade)("precoPadrao", p.precoPadrao)
                .flag("ativo", p.ativo)
                .linhas();
        })
                                 << QStringList{"id=3726f35f-6d73-5e83-8d1c-abfe9568c169", "nome=Atum",
                                                "unidade=kg", "precoPadrao=28.5", "ativo=sim"};
        QTest::newRow("payment method") << "formas_pagamento" << Leitor([](const QJsonDocument& d) {
            const PagamentoItem p = PagamentoItem::fromJson(primeiro(d));
            return Campos()("id", p.id)("nome", p.nome).flag("ativo", p.ativo).linhas();
        }) << QStringList{"id=9aec4c55-1507-5df3-b69f-819651ee5ca7", "nome=PIX", "ativo=sim"};
        // This first category is not monthly, so the row expects mensal=não. Together with
        // ativo=sim it shows that the two flags are not mixed up.
        QTest::newRow("expense category") << "despesa_categorias" << Leitor([](const QJsonDocument& d) {
            const DespesaCategoriaItem c = DespesaCategoriaItem::fromJson(primeiro(d));
            return Campos()("id", c.id)("nome", c.nome)
                .flag("mensal", c.mensal)
                .flag("ativo", c.ativo)
                .linhas();
        })
                                          << QStringList{"id=b42a56fe-0fd0-5f60-aa2b-74462406dca8",
                                                         "nome=Combustível", "mensal=não", "ativo=sim"};
        // The base salary is text as well, and a whole figure stays without decimals: 3500, not
        // 3500.00.
        QTest::newRow("crew role") << "funcoes" << Leitor([](const QJsonDocument& d) {
            const FuncaoItem f = FuncaoItem::fromJson(primeiro(d));
            return Campos()("id", f.id)("nome", f.nome)("descricao", f.descricao)("salarioBase",
                                                                                  f.salarioBase)
                .flag("ativo", f.ativo)
                .linhas();
        })
                                   << QStringList{"id=98b9bf54-95f7-5866-bae9-9aa92f446056", "nome=Mestre",
                                                  "descricao=Comanda o barco e a pesca", "salarioBase=3500",
                                                  "ativo=sim"};
        // The role is held twice, as funcaoId and as the name in funcao. The id is that of the
        // crew role row above, and Mestre is the name read there, so the two must stay together.
        QTest::newRow("fisherman") << "pescadores" << Leitor([](const QJsonDocument& d) {
            const PescadorItem p = PescadorItem::fromJson(primeiro(d));
            return Campos()("id", p.id)("barcoId", p.barcoId)("funcaoId", p.funcaoId)("nome", p.nome)(
                       "funcao", p.funcao)("partes", p.partes)("doc", p.doc)("telefone",
                                                                             p.telefone)("salario", p.salario)
                .flag("ativo", p.ativo)
                .linhas();
        })
                                   << QStringList{"id=6e7b4663-de5b-598d-9bd7-39e370717578",
                                                  "barcoId=f740bc5b-87ac-552c-98fb-dca74a025df6",
                                                  "funcaoId=98b9bf54-95f7-5866-bae9-9aa92f446056",
                                                  "nome=João Pereira",
                                                  "funcao=Mestre",
                                                  "partes=2",
                                                  "doc=123.456.789-01",
                                                  "telefone=(47) 98888-0001",
                                                  "salario=3500",
                                                  "ativo=sim"};
        QTest::newRow("fixed expense") << "despesas_fixas" << Leitor([](const QJsonDocument& d) {
            const DespesaFixaItem x = DespesaFixaItem::fromJson(primeiro(d));
            return Campos()("id", x.id)("barcoId", x.barcoId)("fornecedorId", x.fornecedorId)("nome", x.nome)(
                       "valor", x.valor)("fornecedor", x.fornecedor)("dia", x.dia)
                .flag("ativo", x.ativo)
                .linhas();
        })
                                       << QStringList{"id=ba82b8f1-87c5-57b2-9888-0aa02896a019",
                                                      "barcoId=f740bc5b-87ac-552c-98fb-dca74a025df6",
                                                      "fornecedorId=<none>",
                                                      "nome=Seguro do casco",
                                                      "valor=850",
                                                      "fornecedor=",
                                                      "dia=10",
                                                      "ativo=sim"};
        // The opening balance is text in currency units, like the other register figures. barcoId
        // is the same boat as in the fisherman row.
        QTest::newRow("reserve box") << "caixa_reservas" << Leitor([](const QJsonDocument& d) {
            const CaixaReservaItem c = CaixaReservaItem::fromJson(primeiro(d));
            return Campos()("id", c.id)("barcoId", c.barcoId)("nome", c.nome)("tipo", c.tipo)("saldoInicial",
                                                                                              c.saldoInicial)
                .flag("ativo", c.ativo)
                .linhas();
        })
                                     << QStringList{"id=f0366316-287c-510e-8211-a283bdf3e164",
                                                    "barcoId=f740bc5b-87ac-552c-98fb-dca74a025df6",
                                                    "nome=13º",
                                                    "tipo=Provisão anual",
                                                    "saldoInicial=1500",
                                                    "ativo=sim"};
        // Keyed by boat name; a boat without crew keeps its key.
        QTest::newRow("crew allocations") << "barcos_adm" << Leitor([](const QJsonDocument& d) {
            // The reader takes the body as bytes, so the parsed document is written out again
            // first. QJsonObject keeps its keys sorted, which is why the boats are expected in
            // alphabetical order here, whatever order the answer had.
            const BarcosAdmMap m = barcosAdmFromBody(d.toJson());
            // value() returns a copy, so the list gets a name of its own. The reference taken on
            // the next line points into it and would dangle if first() were called on the
            // temporary.
            const QList<BarcoAlocacao> tripulacao = m.value(QStringLiteral("Mar Azul"));
            const BarcoAlocacao& a = tripulacao.first();
            // The boat names are joined into one line, which also shows that the boat without crew
            // kept its key. Mar Azul has three entries because the recorded lists are cut to that
            // length.
            return Campos()("barcos", m.keys().join(u','))("Mar Azul", qint64(tripulacao.size()))("id", a.id)(
                       "barcoId", a.barcoId)("pescadorId", a.pescadorId)("funcaoId", a.funcaoId)(
                       "pescador", a.pescador)("funcao", a.funcao)("partes", a.partes)
                .linhas();
        })
                                          << QStringList{"barcos=Boa Esperança,Estrela do Sul,Mar Azul",
                                                         "Mar Azul=3",
                                                         "id=3269e10f-8852-5081-929b-f49b1ebdb32e",
                                                         "barcoId=f740bc5b-87ac-552c-98fb-dca74a025df6",
                                                         "pescadorId=6e7b4663-de5b-598d-9bd7-39e370717578",
                                                         "funcaoId=98b9bf54-95f7-5866-bae9-9aa92f446056",
                                                         "pescador=João Pereira",
                                                         "funcao=Mestre",
                                                         "partes=2"};

        // ---- maintenance closings
        QTest::newRow("maintenance closing")
            << "manutencao_fechamentos" << Leitor([](const QJsonDocument& d) {
                   // The amounts follow from each other. Of the 944880 cents in saldoAtual, 40% is
                   // 377952, which is also saldoProximoAno, and 60% is 566928. That second part
                   // splits into 30%, 170078.4 rounded to 170078, and 70%, 396849.6 rounded to
                   // 396850, and the two still add up to 566928.
                   const ManutencaoFechamentoPersistido m =
                       ManutencaoFechamentoPersistido::fromJson(primeiro(d));
                   return Campos()("fechamentos", qint64(d.array().size()))("barcoId",
                                                                            m.barcoId)("ano", qint64(m.ano))(
                              "saldoAtual", cents(m.saldoAtual))("saldoProximoAno", cents(m.saldoProximoAno))
                       .qtd("pctNovoCaixa", m.pctNovoCaixa)
                       .qtd("pctDistribuicao", m.pctDistribuicao)
                       .qtd("pctMestre", m.pctMestre)
                       .qtd("pctDono", m.pctDono)("valorNovoCaixa", cents(m.valorNovoCaixa))(
                           "valorDistribuicao", cents(m.valorDistribuicao))(
                           "valorMestre", cents(m.valorMestre))("valorDono", cents(m.valorDono))(
                           "receptores", qint64(m.receptoresSnapshot.size()))("fechadoEm", m.fechadoEm)
                       .linhas();
               })
            << QStringList{"fechamentos=2",
                           "barcoId=f740bc5b-87ac-552c-98fb-dca74a025df6",
                           "ano=2024",
                           "saldoAtual=944880",
                           "saldoProximoAno=377952",
                           "pctNovoCaixa=40",
                           "pctDistribuicao=60",
                           "pctMestre=30",
                           "pctDono=70",
                           "valorNovoCaixa=377952",
                           "valorDistribuicao=566928",
                           "valorMestre=170078",
                           "valorDono=396850",
                           "receptores=2",
                           "fechadoEm=2024-12-31T18:00:00Z"};

        // ---- finance
        QTest::newRow("payable") << "contas_pagar" << Leitor([](const QJsonDocument& d) {
            // Nothing has been paid yet, so the open balance equals the full 845000 cents, or
            // 8450.00. The due date is an object in this record and has to be turned into text
            // with texto(); in the receivable below it is printed directly.
            const ContaPagar c = ContaPagar::fromJson(primeiro(d));
            return Campos()("id", c.id)("valor", cents(c.valor))("valorPago", cents(c.valorPago))(
                       "saldoPendente", cents(c.saldoPendente))("vencimento", c.vencimento.texto())(
                       "barcoId", c.barcoId)("fornecedorId", c.fornecedorId)("pacotes",
                                                                             qint64(c.pacotes.size()))
                .linhas();
        })
                                 << QStringList{"id=4b6ee151-af34-564e-a70b-170d91da6fa4",
                                                "valor=845000",
                                                "valorPago=0",
                                                "saldoPendente=845000",
                                                "vencimento=2026-12-26",
                                                "barcoId=f740bc5b-87ac-552c-98fb-dca74a025df6",
                                                "fornecedorId=59afb11e-972a-51f1-97f2-cbe7a3bc0e3c",
                                                "pacotes=0"};
        QTest::newRow("receivable") << "contas_receber" << Leitor([](const QJsonDocument& d) {
            const ContaReceber c = ContaReceber::fromJson(primeiro(d));
            return Campos()("id", c.id)("valor", cents(c.valor))("valorRecebido", cents(c.valorRecebido))(
                       "saldoPendente", cents(c.saldoPendente))("creditoGerado", cents(c.creditoGerado))(
                       "compradorNome", c.compradorNome)("vencimento", c.vencimento)
                .linhas();
        })
                                    << QStringList{"id=afe1c892-df4e-5882-a5c2-6ffba2c522e7",
                                                   "valor=1240000",
                                                   "valorRecebido=0",
                                                   "saldoPendente=1240000",
                                                   "creditoGerado=0",
                                                   "compradorNome=Peixaria Central",
                                                   "vencimento=2026-12-16"};
        QTest::newRow("cash movement")
            << "caixa" << Leitor([](const QJsonDocument& d) {
                   // The amount is positive, 18075 cents for 180.75, although the movement is a
                   // saida. The direction is in tipo and not in the sign, so code that adds
                   // movements up has to look at both.
                   const MovimentoCaixa m = MovimentoCaixa::fromJson(primeiro(d));
                   return Campos()("id", m.id)("tipo", m.tipo)("valor", cents(m.valor))("data", m.data)(
                              "descricao", m.descricao)
                       .linhas();
               })
            << QStringList{"id=0c4996b2-21a1-5833-ba7b-3be9610f9e0c", "tipo=saida", "valor=18075",
                           "data=2026-11-26", "descricao=Gelo e embalagens"};
        // Supplier and payment method are read as names in the record itself, so showing an
        // expense takes no lookup in the registers. viagemId is the trip that the last row of this
        // table reads as a statement.
        QTest::newRow("expense") << "despesas" << Leitor([](const QJsonDocument& d) {
            const Despesa x = Despesa::fromJson(primeiro(d));
            return Campos()("id", x.id)("barcoId", x.barcoId)("viagemId", x.viagemId)(
                       "valor", cents(x.valor))("data", x.data)("categoria", x.categoria)(
                       "fornecedorNome", x.fornecedorNome)("formaPagamentoNome", x.formaPagamentoNome)
                .linhas();
        })
                                 << QStringList{"id=cb470d34-719e-5672-a7d3-ee4a61c668fe",
                                                "barcoId=f740bc5b-87ac-552c-98fb-dca74a025df6",
                                                "viagemId=96d13174-7017-57eb-8234-039213ae7cea",
                                                "valor=624000",
                                                "data=2026-09-23",
                                                "categoria=Combustível",
                                                "fornecedorNome=Posto do Cais",
                                                "formaPagamentoNome=Boleto"};
        // The cheque number is compared as the text 850132 and its value as money, 100000 cents
        // for 1000.00. Mixing up the two fields would show on both lines.
        QTest::newRow("cheque in the box") << "caixa_cheques" << Leitor([](const QJsonDocument& d) {
            const CaixaCheque c = CaixaCheque::fromJson(primeiro(d));
            return Campos()("id", c.id)("tipo", c.tipo)("numeroCheque", c.numeroCheque)(
                       "valor", cents(c.valor))("vencimento", c.vencimento)("compradorNome", c.compradorNome)
                .linhas();
        })
                                           << QStringList{"id=a1e09007-1dcd-5c37-b5ee-d3f720db3f90",
                                                          "tipo=cheque",
                                                          "numeroCheque=850132",
                                                          "valor=100000",
                                                          "vencimento=2027-01-05",
                                                          "compradorNome=Peixaria Central"};

        // ---- dashboard
        QTest::newRow("consolidated figures")
            << "consolidado" << Leitor([](const QJsonDocument& d) {
                   // This reader wants a QVariantMap, so the JSON object is converted first.
                   const ConsolidadoFinanceiro c = consolidado::ler(d.object().toVariantMap());
                   Campos f;
                   f("receitas", cents(c.receitas))("aReceber", cents(c.aReceber))("aPagar", cents(c.aPagar))(
                       "resultado", cents(c.resultado))("barcos", qint64(c.porBarco.size()));
                   // Adds four lines for each boat after the five general ones, 17 in all for
                   // three boats, so the boats' order matters as well. The parts add up to the
                   // totals: the profits 2847050, 3285275 and -150050 give the resultado of
                   // 5982275. The negative one also checks that a loss keeps its sign.
                   for (const consolidado::Barco& b : c.porBarco)
                       f("barco", b.barco)("receita", cents(b.receita))("lucro", cents(b.lucro))(
                           "viagens", qint64(b.viagens));
                   return f.linhas();
               })
            << QStringList{
                   "receitas=447195315", "aReceber=7000000",     "aPagar=5288355",    "resultado=5982275",
                   "barcos=3",           "barco=Mar Azul",       "receita=150036155", "lucro=2847050",
                   "viagens=80",         "barco=Estrela do Sul", "receita=150383155", "lucro=3285275",
                   "viagens=80",         "barco=Boa Esperança",  "receita=146776005", "lucro=-150050",
                   "viagens=80"};

        // ---- trips
        QTest::newRow("trip page") << "viagens" << Leitor([](const QJsonDocument& d) {
            // The total is the service's own figure, 80, while the recorded page holds three
            // trips. A reader that took total from the length of items would give 3 and fail here.
            const ViagemPagina p = ViagemPagina::fromJson(d.object());
            const Viagem& v = p.items.first();
            return Campos()("items", qint64(p.items.size()))("total", p.total)("id", v.id)(
                       "barcoId", v.barcoId)("numero", qint64(v.numero))("dataSaida", v.dataSaida)(
                       "dataRetorno", v.dataRetorno)("criadoEm", v.criadoEm)
                .linhas();
        })
                                   << QStringList{"items=3",
                                                  "total=80",
                                                  "id=29bef657-90ae-5ae9-8e39-6da340ae6344",
                                                  "barcoId=3c37c866-8521-5eb8-8089-a12455f81991",
                                                  "numero=1",
                                                  "dataSaida=2023-06-28",
                                                  "dataRetorno=2023-07-10",
                                                  "criadoEm=2023-06-26T08:00:00.000Z"};
        QTest::newRow("trip") << "viagem" << Leitor([](const QJsonDocument& d) {
            const Viagem v = Viagem::fromJson(d.object());
            return Campos()("id", v.id)("numero", qint64(v.numero))("dataSaida", v.dataSaida)(
                       "observacoes", v.observacoes)("loteImportacao", v.loteImportacao)
                .linhas();
        })
                              << QStringList{"id=29bef657-90ae-5ae9-8e39-6da340ae6344", "numero=1",
                                             "dataSaida=2023-06-28", "observacoes=<none>",
                                             "loteImportacao=<none>"};
        // The result is revenue less expenses: 1716050 - 991525 = 724525 cents. All three are
        // fields of the record, so swapping any two of them shows.
        QTest::newRow("trip statement") << "viagem_dre" << Leitor([](const QJsonDocument& d) {
            const ViagemDre dre = ViagemDre::fromJson(d.object());
            return Campos()("totalReceitas", cents(dre.totalReceitas))(
                       "totalDespesas", cents(dre.totalDespesas))("resultado", cents(dre.resultado))
                .linhas();
        }) << QStringList{"totalReceitas=1716050", "totalDespesas=991525", "resultado=724525"};
        QTest::newRow("conference") << "viagem_conferencia" << Leitor([](const QJsonDocument& d) {
            // The launched and the checked quantity are both 23 for this item, so this row can't
            // tell the two fields apart if they were swapped; it does show that each one is read.
            const Conferencia c = Conferencia::fromJson(d.object());
            const ConferenciaItem& i = c.itens.first();
            return Campos()("id", c.id)("data", c.data)("itens", qint64(c.itens.size()))("peixe", i.peixe)
                .qtd("qtdLancada", i.qtdLancada)
                .qtd("qtdConferida", i.qtdConferida)
                .linhas();
        })
                                    << QStringList{"id=2c18d13f-34fc-5d14-b42b-b507f1331f2b",
                                                   "data=2026-10-07",
                                                   "itens=3",
                                                   "peixe=Atum",
                                                   "qtdLancada=23",
                                                   "qtdConferida=23"};
        // The item explains the sale's total: 270.9 kg at 28.50 is 7720.65, the 772065 cents
        // expected. The weight goes through qtd and the price through cents, since the same
        // formatting for both would lose the decimals of one of them.
        QTest::newRow("sales") << "viagem_vendas" << Leitor([](const QJsonDocument& d) {
            const VendasViagem vendas = VendasViagem::fromJson(d.object());
            const Venda& v = vendas.items.first();
            const VendaItem& i = v.itens.first();
            return Campos()("items", qint64(vendas.items.size()))("id", v.id)(
                       "compradorNome", v.compradorNome)("data", v.data)("total", cents(v.total))(
                       "itens", qint64(v.itens.size()))("peixe", i.peixeNome)
                .qtd("quantidadeKg", i.quantidadeKg)("precoKg", cents(i.precoKg))
                .linhas();
        })
                               << QStringList{"items=3",
                                              "id=1c80be31-b71d-5292-9eb9-3b639711d059",
                                              "compradorNome=Peixaria Central",
                                              "data=2023-07-10",
                                              "total=772065",
                                              "itens=1",
                                              "peixe=Atum",
                                              "quantidadeKg=270.9",
                                              "precoKg=2850"};
        // The species of a haul are in the member called tripulacao, whose entries carry peixe and
        // qtd. The answer is a bare array, so its length is taken from the document and the first
        // haul is read from it directly.
        QTest::newRow("hauls") << "viagem_largadas" << Leitor([](const QJsonDocument& d) {
            const QJsonArray lista = d.array();
            const Largada l = Largada::fromJson(lista.first().toObject());
            return Campos()("largadas", qint64(lista.size()))("id", l.id)("data", l.data)("observacoes",
                                                                                          l.observacoes)(
                       "peixes", qint64(l.tripulacao.size()))("peixe", l.tripulacao.first().peixe)
                .qtd("qtd", l.tripulacao.first().qtd)
                .linhas();
        }) << QStringList{"largadas=2",      "id=69aa1861-351b-5f3e-b4b6-6508d50aec08",
                          "data=2026-11-12", "observacoes=Largada 1",
                          "peixes=3",        "peixe=Atum",
                          "qtd=14"};
        // The service sends some figures of the forecast as pt-BR texts.
        QTest::newRow("production forecast") << "viagem_previsao" << Leitor([](const QJsonDocument& d) {
            const ProducaoPrevisao p = ProducaoPrevisao::fromJson(d.object());
            Campos f;
            // Each forecast item adds three lines, so the rows cover every species and not just
            // the first. Whether a figure arrived as a number or as a text with a comma, it has to
            // end up as the same double, such as 6.4 for Dourado.
            for (const PrevisaoPeixe& i : p.itens)
                f("peixe", i.peixe).qtd("pesoMedioKg", i.pesoMedioKg)("precoKg", cents(i.precoKg));
            return f.linhas();
        }) << QStringList{"peixe=Atum",    "pesoMedioKg=32",  "precoKg=2850",
                          "peixe=Dourado", "pesoMedioKg=6.4", "precoKg=1990",
                          "peixe=Cação",   "pesoMedioKg=8.5", "precoKg=1200"};

        // ---- settlements
        QTest::newRow("settlement") << "acertos" << Leitor([](const QJsonDocument& d) {
            // The figures hang together. Revenue less expenses is 3517100 - 2190675 = 1326425
            // cents; 55% of that is 729533.75, rounded to 729534 for the owner, and the remaining
            // 596891 goes to the crew. Less the advances of 578841, the crew's balance is 18050.
            // The previous balance of -71400 is a field apart and is not part of that sum.
            const AcertoPersistido a = AcertoPersistido::fromJson(primeiro(d));
            return Campos()("id", a.id)("numero", qint64(a.numero))("qtdViagens", qint64(a.qtdViagens))(
                       "totalReceitas", cents(a.totalReceitas))("totalDespesas", cents(a.totalDespesas))(
                       "lucroBruto", cents(a.lucroBruto))
                .qtd("pctDono", a.pctDono)("valorDonoBruto", cents(a.valorDonoBruto))(
                    "valorDonoLiquido", cents(a.valorDonoLiquido))(
                    "valorTripulacao", cents(a.valorTripulacao))("totalVales", cents(a.totalVales))(
                    "saldoTripulacao", cents(a.saldoTripulacao))("saldoTripulacaoAnterior",
                                                                 cents(a.saldoTripulacaoAnterior))
                .linhas();
        })
                                    << QStringList{"id=2fac9485-b5d4-5671-bb95-dfd0d918872c",
                                                   "numero=37",
                                                   "qtdViagens=2",
                                                   "totalReceitas=3517100",
                                                   "totalDespesas=2190675",
                                                   "lucroBruto=1326425",
                                                   "pctDono=55",
                                                   "valorDonoBruto=729534",
                                                   "valorDonoLiquido=0",
                                                   "valorTripulacao=596891",
                                                   "totalVales=578841",
                                                   "saldoTripulacao=18050",
                                                   "saldoTripulacaoAnterior=-71400"};
        // The amounts repeat those of the settlement above, read through another record with an id
        // of its own. Here the percentage is the crew's, 45, the counterpart of the owner's 55
        // there.
        QTest::newRow("crew settlement") << "acertos_tripulacao" << Leitor([](const QJsonDocument& d) {
            const AcertoTripulacaoPersistido a = AcertoTripulacaoPersistido::fromJson(primeiro(d));
            return Campos()("id", a.id)("valorTripulacao", cents(a.valorTripulacao))(
                       "totalVales", cents(a.totalVales))("saldoTripulacao", cents(a.saldoTripulacao))(
                       "saldoTripulacaoAnterior", cents(a.saldoTripulacaoAnterior))
                .qtd("pctTripulacao", a.pctTripulacao)
                .linhas();
        })
                                         << QStringList{"id=69b8c94c-da6a-558c-a097-1c3a270186c6",
                                                        "valorTripulacao=596891",
                                                        "totalVales=578841",
                                                        "saldoTripulacao=18050",
                                                        "saldoTripulacaoAnterior=-71400",
                                                        "pctTripulacao=45"};
        // The net value is 0 although the gross is 729534 and withdrawals and previous balance are
        // both 0. A reader that worked the net out from those fields would give another figure, so
        // it has to come from its own field.
        QTest::newRow("owner settlement") << "acertos_dono" << Leitor([](const QJsonDocument& d) {
            const AcertoDonoPersistido a = AcertoDonoPersistido::fromJson(primeiro(d));
            return Campos()("id", a.id)("lucroBruto", cents(a.lucroBruto))(
                       "valorDonoBruto", cents(a.valorDonoBruto))("valorDonoLiquido",
                                                                  cents(a.valorDonoLiquido))(
                       "totalRetiradasDono", cents(a.totalRetiradasDono))("saldoDonoAnterior",
                                                                          cents(a.saldoDonoAnterior))
                .linhas();
        })
                                          << QStringList{"id=7a097d9a-3a67-5c24-b0bb-1c97cc8579d7",
                                                         "lucroBruto=1326425",
                                                         "valorDonoBruto=729534",
                                                         "valorDonoLiquido=0",
                                                         "totalRetiradasDono=0",
                                                         "saldoDonoAnterior=0"};

        // ---- reports
        QTest::newRow("sales by buyer") << "rel_vendas_por_comprador" << Leitor([](const QJsonDocument& d) {
            // The report readers take a QJsonValue, hence the wrapping of the array. Received and
            // open amounts make up the total: 204462335 + 2480000 = 206942335 cents.
            const ClienteItem c = clientesFromJson(QJsonValue(d.array())).first();
            return Campos()("comprador", c.comprador)("viagens", c.viagens)("valorTotal",
                                                                            cents(c.valorTotal))(
                       "valorRecebido", cents(c.valorRecebido))("valorAberto", cents(c.valorAberto))(
                       "qtdContasRecebidas", c.qtdContasRecebidas)("qtdContasAbertas", c.qtdContasAbertas)
                .linhas();
        }) << QStringList{"comprador=Peixaria Central", "viagens=231",         "valorTotal=206942335",
                          "valorRecebido=204462335",    "valorAberto=2480000", "qtdContasRecebidas=2",
                          "qtdContasAbertas=2"};
        QTest::newRow("spending by supplier")
            << "rel_gastos_por_fornecedor" << Leitor([](const QJsonDocument& d) {
                   const GastosFornecedorItem g = fornecedoresFromJson(QJsonValue(d.array())).first();
                   return Campos()("fornecedorNome", g.fornecedorNome)("categoria", g.categoria)(
                              "valorTotal", cents(g.valorTotal))("valorPago", cents(g.valorPago))(
                              "valorAberto", cents(g.valorAberto))("qtdContasPagas", g.qtdContasPagas)(
                              "qtdContasAbertas", g.qtdContasAbertas)
                       .linhas();
               })
            << QStringList{"fornecedorNome=(Sem fornecedor)",
                           "categoria=Caixa 13º",
                           "valorTotal=30400162",
                           "valorPago=29837087",
                           "valorAberto=563075",
                           "qtdContasPagas=38",
                           "qtdContasAbertas=2"};
        QTest::newRow("production by species")
            << "rel_producao_por_peixe" << Leitor([](const QJsonDocument& d) {
                   // The average price is value divided by weight: 110069478 cents over 109637.478
                   // kg is about 1003.94, which rounds to 1004 cents per kg. The weight keeps its
                   // three decimals because it goes through qtd.
                   const ProducaoItem p = producaoFromJson(QJsonValue(d.array())).first();
                   return Campos()("peixe", p.peixe)
                       .qtd("kg", p.kg)("valor", cents(p.valor))("precoMedio", cents(p.precoMedio))
                       .linhas();
               })
            << QStringList{"peixe=Corvina", "kg=109637.478", "valor=110069478", "precoMedio=1004"};
        QTest::newRow("advances and withdrawals")
            << "rel_vales_retiradas" << Leitor([](const QJsonDocument& d) {
                   // Reading takes two steps here: the objects are first drawn out of the answer,
                   // then one of them is turned into a record. The number of objects is checked
                   // too, so an entry lost in the first step shows as a wrong itens line.
                   const QList<QJsonObject> objetos = relObjetosDaResposta(QJsonValue(d.array()), true);
                   const ValeRetiradaItem v = ValeRetiradaItem::fromJson(objetos.first());
                   return Campos()("itens", qint64(objetos.size()))("pessoa", v.pessoa)("valor",
                                                                                        cents(v.valor))(
                              "data", v.data)("origemLabel", v.origemLabel)("acertoPeriodo", v.acertoPeriodo)
                       .linhas();
               })
            << QStringList{"itens=3",         "pessoa=Tripulação",           "valor=653586",
                           "data=2023-07-12", "origemLabel=Vale tripulação", "acertoPeriodo=Julho/2023"};
        QTest::newRow("trip statements") << "rel_dre_viagens" << Leitor([](const QJsonDocument& d) {
            // Revenue less expenses gives the result, 1576805 - 1010285 = 566520 cents. The
            // variable expenses equal the total for this trip, so the two fields can't be told
            // apart by this row alone.
            const RelatorioDreViagemResumo r = resumosFromJson(QJsonValue(d.array())).first();
            return Campos()("viagemId", r.viagemId)("numero", qint64(r.numero))("dataReferencia",
                                                                                r.dataReferencia)(
                       "totalReceitas", cents(r.totalReceitas))("totalDespesas", cents(r.totalDespesas))(
                       "totalDespesasVariaveis", cents(r.totalDespesasVariaveis))("resultado",
                                                                                  cents(r.resultado))
                .linhas();
        })
                                         << QStringList{"viagemId=96d13174-7017-57eb-8234-039213ae7cea",
                                                        "numero=75",
                                                        "dataReferencia=2026-10-06",
                                                        "totalReceitas=1576805",
                                                        "totalDespesas=1010285",
                                                        "totalDespesasVariaveis=1010285",
                                                        "resultado=566520"};
    }

    // Runs once per row. The readers' exceptions are not caught here, so one that throws ends its
    // row as a failure without reaching the comparison.
    void readsRecordedAnswer() {
        // The types fetched must be those declared in the columns.
        QFETCH(QString, resposta);
        QFETCH(Leitor, leitor);
        QFETCH(QStringList, esperado);
        QFile f(QStringLiteral(":/answers/%1.json").arg(resposta));
        // The answers are compiled in as Qt resources, so the test does not depend on the working
        // directory. A row whose answer was not added to them stops here, with the path it looked
        // for.
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        QJsonParseError erro;
        const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &erro);
        // Without this check a broken answer would go on as an empty document, and the failure
        // would look like a fault of the reader.
        QVERIFY2(erro.error == QJsonParseError::NoError, qPrintable(erro.errorString()));
        // When the lists differ, Qt Test reports the first position that does not match with both
        // of its lines. As each line starts with the field's name, the report tells which field it
        // was. A different number of lines fails as well.
        QCOMPARE(leitor(d), esperado);
    }
};

// The readers need no window or display, so a core application is enough. The moc output is
// included below because the test class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TstRecordReaders)
#include "tst_record_readers.moc"
