#pragma once

#include "features/acertos/data/acerto_pdf_data.h"
#include "shared/pdf/pdf_layout.h"
#include "shared/pdf/pdf_theme.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <vector>

// The settlement documents of every kind, in three layers: the sections of a kind (blocks of the document
// layer), the laid-out pages that tests read (pdf::DocumentLayout: pages, texts, colours), and the writer.

// Every section of the document, in the kind's order, each followed by a gap but the last. `agora` is the
// generation time of the header's last line (and of "Fechado em" when the closing time does not read).
std::vector<pdf::Block> _buildPdfSections(const AcertoPdfData& d, const QImage& icon, const QImage& logo,
                                          const QDateTime& agora);

// The whole document from loaded assets: one multi-page flow with the shared footer issued at `emitidoEm`.
pdf::Document montarAcertoPdf(const AcertoPdfData& d, const PdfImages& imagens, const pdf::PageTheme& tema,
                              const QDateTime& emitidoEm);

// Loads the header images and the page theme, then builds the document (not yet saved). A missing image or
// font fails with PdfAssetError.
QCoro::Task<pdf::Document> buildAcertoPdf(AcertoPdfData d);

// The receivers' advances grouped per receiver, for the owner document: {"receptor", "total", "itens"}.
QList<QJsonObject> _receptoresValesAgrupados(const AcertoPdfData& d);
