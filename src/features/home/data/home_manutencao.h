#pragma once

#include "features/cadastros/data/acerto_config.h"
#include "features/acertos/data/acerto_fechar.h"
#include "features/financeiro/data/financeiro_models.h"
#include "features/financeiro/data/financeiro_saldos.h"
#include "features/acertos/documents/manutencao_fechamento_pdf_builder.h"

#include <QList>
#include <QString>
#include <optional>

// The maintenance card's distribution of a boat's yearly maintenance box: a fresh projection from the
// boat's configuration (30 / 70 / 50 / 50 when a percent is not set) or this year's stored closing. A
// positive balance splits between the next year and the distribution (master and owner side); a balance of
// zero or below is carried whole into the next year as a debt. A projection's amounts are whole cents.

ManutencaoFechamentoPdfData
manutencaoPdfDataPainel(const QString& barcoNome, double saldo,
                        const std::optional<ManutencaoFechamentoPersistido>& fechamento,
                        const AcertoConfig& config, int ano);

// What the closing carries into the next year: the part kept when the balance is positive, else all of it.
double saldoProximoAnoManutencao(const ManutencaoFechamentoPdfData& d);

// The closing's body, keys in the service's order.
JsonOrdenado manutencaoFechamentoBody(const QString& barcoId, const ManutencaoFechamentoPdfData& d);

// Why a closing may not be made with these percentages (pairs that miss 100 by more than a hundredth of a
// point, receivers above 100 together), as the service refuses them; none when it may.
std::optional<QString> manutencaoPercentuaisInconsistentes(const ManutencaoFechamentoPdfData& d);

// "fechamento_manutencao_2025_Mar_Azul.pdf" (blanks become "_") and its share subject.
QString nomeArquivoManutencaoPainel(const QString& barcoNome, int ano);
QString assuntoManutencaoPainel(const QString& barcoNome, int ano);

// The earlier closings (another year), newest first.
QList<ManutencaoFechamentoPersistido> fechamentosAnteriores(const QList<ManutencaoFechamentoPersistido>& fs,
                                                            int ano);
