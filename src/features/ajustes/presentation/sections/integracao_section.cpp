/*
 * Lets the user pick a boat and an .xlsx file, has the service check the file, then imports it,
 * with a summary of either step. The click handlers test the state and start coroutines; setters
 * and coroutines write to the members and call render, which derives labels, button states and
 * summary boxes from them. The coroutines are static and hold the page through a QPointer, because
 * it may be destroyed while they wait, so they test it before using it again. m_escolha ties an
 * answer to the choice it was sent for, and m_validando and m_importando keep the two requests
 * from overlapping.
 */
#include "features/ajustes/presentation/sections/integracao_section.h"

#include "core/state/async_value.h"
#include "core/state/provider_container.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/ajustes/presentation/ajustes_logica.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/text_token.h"
#include "shared/widgets/widget_style.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

const QString kSemBarco = QStringLiteral("Nenhum barco selecionado");
const QString kSemArquivo = QStringLiteral("Nenhum arquivo selecionado");
const QString kArquivoInacessivel = QStringLiteral("Não foi possível acessar o arquivo selecionado.");

// Plain text is forced because these labels also show file names, boat names and lines from the
// service: left to guess, QLabel would render a text that looks like HTML as markup.
QLabel* rotuloIntegracao(const QString& t, qreal tamanho, QFont::Weight peso = QFont::Normal) {
    auto* l = new QLabel(t);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setFont(appFont(tamanho, peso));
    return l;
}

} // namespace

// Opens the dialog with open(), which returns at once, and suspends until awaitDialog reports how
// it closed. The dialog is a child of the page's window and can be destroyed with it during the
// wait; the QPointer then reads null and the answer is the same as for a cancel.
QCoro::Task<std::optional<QString>> FileDialogPlanilhaPicker::escolher(QWidget* context) {
    QPointer<QFileDialog> dialog =
        new QFileDialog(context ? context->window() : nullptr, QStringLiteral("Selecionar planilha"),
                        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                        QStringLiteral("Planilha (*.xlsx)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->open();
    const DialogResult result = co_await awaitDialog(dialog);
    if (!dialog)
        co_return std::nullopt;
    // The selection is copied out before the dialog is given up, and it counts only with a
    // confirmed result: a file merely highlighted before a cancel is not returned.
    const QStringList chosen = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != DialogResult::Confirmed || chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen.front();
}

IntegracaoSection::IntegracaoSection(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("integracaoSecao"));
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    auto* dica = rotuloIntegracao(
        QStringLiteral("Importe uma planilha histórica de viagens para compor DRE e relatórios."), 12.5);
    m_secundarios << dica;
    col->addWidget(dica);
    auto* info = new QLabel(
        QStringLiteral("Importação administrativa. Não gera contas a pagar nem contas a receber."));
    info->setObjectName(QStringLiteral("info"));
    info->setWordWrap(true);
    col->addWidget(AppCard::flat(info, QMargins(12, 10, 12, 10)));

    // Builds one row: title over value on the left, button on the right. valor is a reference to
    // the member pointer, so the label made here is the one render later writes to. nome gives
    // both object names, e.g. "barco" for the label and "barcoSelecionar" for the button.
    const auto linha = [this, col](const QString& titulo, QLabel*& valor, const QString& nome,
                                   void (IntegracaoSection::*acao)()) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 4, 0, 4);
        h->setSpacing(10);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(2);
        textos->addWidget(rotuloIntegracao(titulo, 14, QFont::DemiBold));
        valor = rotuloIntegracao(QString(), 13);
        valor->setObjectName(nome);
        m_secundarios << valor;
        textos->addWidget(valor);
        h->addLayout(textos, 1);
        auto* btn = new AppButton(QStringLiteral("Selecionar"), AppButton::Kind::Outlined);
        btn->setObjectName(nome + QStringLiteral("Selecionar"));
        connect(btn, &QPushButton::clicked, this, acao);
        h->addWidget(btn, 0, Qt::AlignVCenter);
        col->addWidget(row);
    };
    linha(QStringLiteral("Barco"), m_barcoLabel, QStringLiteral("barco"),
          &IntegracaoSection::selecionarBarco);
    linha(QStringLiteral("Planilha .xlsx"), m_arquivoLabel, QStringLiteral("arquivo"),
          &IntegracaoSection::selecionarPlanilha);

    auto* botoes = new QHBoxLayout;
    botoes->setSpacing(10);
    m_validar = new AppButton(QStringLiteral("Validar arquivo"), AppButton::Kind::Outlined);
    m_validar->setObjectName(QStringLiteral("validar"));
    m_importar = new AppButton(QStringLiteral("Importar histórico"), AppButton::Kind::Filled);
    m_importar->setObjectName(QStringLiteral("importar"));
    for (AppButton* b : {m_validar, m_importar}) {
        // With an ignored width hint and equal stretch the two buttons split the row in half
        // whatever their texts, so a change to "Validando..." does not shift them.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        botoes->addWidget(b, 1);
    }
    connect(m_validar, &QPushButton::clicked, this, &IntegracaoSection::validar);
    connect(m_importar, &QPushButton::clicked, this, &IntegracaoSection::importar);
    col->addLayout(botoes);

    // The summaries get a container of their own so that render can place them by index without
    // counting the rows above.
    auto* resumos = new QWidget;
    m_resumos = new QVBoxLayout(resumos);
    m_resumos->setContentsMargins(0, 0, 0, 0);
    m_resumos->setSpacing(12);
    col->addWidget(resumos);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(AppCard::titled(QStringLiteral("Importação DRE Histórico"), content));

    // The colours are set on the labels themselves, so they have to be set again when the theme
    // changes. A label takes part by being in m_secundarios when this runs, which is why the rows
    // are built first.
    const auto recolor = [this, info] {
        const AppColorsOf c = AppColorsCtx::col(this);
        for (QLabel* l : m_secundarios)
            setTextColor(l, c.textSecondary());
        setTextColor(info, c.primaryStrong());
    };
    recolor();
    new TokenContextWatcher(this, recolor);
    // Comes last because render dereferences the labels, the buttons and m_resumos created above.
    render();
}

// The chosen id is kept and looked up in the new list, so a renamed boat shows its new name; an id
// no longer listed shows as no boat selected although m_barcoId still holds it. The summaries
// stay, since the choice itself has not changed.
void IntegracaoSection::setBarcos(QList<Barco> barcos) {
    m_barcos = std::move(barcos);
    render();
}

// Advancing the count disowns a request still out: its coroutine compares the value saved at its
// start with this one. Nothing is drawn here, so the callers call render afterwards.
void IntegracaoSection::descartarResumos() {
    ++m_escolha;
    m_validacao.reset();
    m_resultado.reset();
}

void IntegracaoSection::escolherBarco(const QString& barcoId) {
    m_barcoId = barcoId;
    descartarResumos();
    render();
}

// A refusal returns before descartarResumos, so the file already held keeps its summaries and an
// answer still on its way for it remains valid.
void IntegracaoSection::usarPlanilha(const QString& nome, const QByteArray& conteudo) {
    // Refused before it could ever be sent; the file held before stays.
    if (const std::optional<QString> motivo = importacao_dre::motivoRecusa(conteudo)) {
        Q_EMIT erro(*motivo);
        return;
    }
    m_conteudo = conteudo;
    m_nomeArquivo = nome;
    descartarResumos();
    render();
}

void IntegracaoSection::selecionarBarco() {
    if (m_barcos.isEmpty()) {
        Q_EMIT erro(QStringLiteral("Nenhum barco cadastrado."));
        return;
    }
    auto* sheet = new AppSheet(this, QStringLiteral("Selecionar barco"));
    sheet->setObjectName(QStringLiteral("selecionarBarco"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<IntegracaoSection> self(this);
    for (const Barco& b : m_barcos) {
        auto* item = new QPushButton(b.nome);
        item->setObjectName(QStringLiteral("barco_") + b.id);
        item->setFlat(true);
        item->setCursor(Qt::PointingHandCursor);
        // While no boat is chosen the optional is empty and equals no id, so no item is
        // emphasised.
        item->setFont(appFont(14, m_barcoId == b.id ? QFont::DemiBold : QFont::Normal));
        const bool atual = m_barcoId == b.id;
        setFaceStyleSheet(item, [atual](const AppColorsOf& c) {
            return QStringLiteral("QPushButton { text-align: left; padding: 12px 8px; border: none; "
                                  "color: %1; background: transparent; }")
                .arg((atual ? c.primary() : c.textPrimary()).name());
        });
        QPointer<AppSheet> s(sheet);
        // The id is copied into the handler because b refers to an element of m_barcos, a list
        // setBarcos may replace while the sheet is open. The choice is applied first, then the
        // sheet closes.
        connect(item, &QPushButton::clicked, this, [self, s, id = b.id] {
            if (self)
                self->escolherBarco(id);
            if (s)
                s->accept();
        });
        sheet->bodyLayout()->addWidget(item);
    }
    sheet->open();
}

void IntegracaoSection::selecionarPlanilha() {
    planilhaFluxo(QPointer<IntegracaoSection>(this));
}

// The page arrives as a QPointer copied into the coroutine's frame. A non-static member would
// resume through a plain this pointer, which may be dangling if the page was deleted while the
// dialog was open.
QCoro::Task<> IntegracaoSection::planilhaFluxo(QPointer<IntegracaoSection> self) {
    const auto picker = self->m_container.read(planilhaPickerProvider);
    const std::optional<QString> caminho = co_await picker->escolher(self);
    if (!self || !caminho)
        co_return;
    // QFileInfo reports size 0 for a file that does not exist, so a path that has vanished passes
    // the size test and is reported by the failed open further down.
    const QFileInfo info(*caminho);
    // The size is checked before anything is read, so a huge file is never loaded.
    if (info.size() > importacao_dre::kMaxBytes) {
        Q_EMIT self->erro(importacao_dre::textoGrandeDemais());
        co_return;
    }
    QFile file(*caminho);
    if (!file.open(QIODevice::ReadOnly)) {
        Q_EMIT self->erro(kArquivoInacessivel);
        co_return;
    }
    self->usarPlanilha(info.fileName(), file.readAll());
}

// Returns silently without a file or while a request is out; the button is disabled in those
// cases, but the method is public and can be called without it. A missing boat gets a message
// instead, because it does not disable the button.
void IntegracaoSection::validar() {
    if (m_conteudo.isEmpty() || m_nomeArquivo.isEmpty() || m_validando || m_importando)
        return;
    if (!m_barcoId || m_barcoId->isEmpty()) {
        AppSnackbar::show(this,
                          QStringLiteral("Selecione um barco antes de validar. O barco será usado como "
                                         "referência principal da importação."),
                          {.duration = std::chrono::milliseconds(4000)});
        return;
    }
    // The flag is set and drawn before the coroutine starts, so both buttons are already disabled
    // when the request goes out. The result of an earlier import is dropped now, while an earlier
    // validation stays until a new answer replaces it.
    m_validando = true;
    m_resultado.reset();
    render();
    validarFluxo(QPointer<IntegracaoSection>(this));
}

QCoro::Task<> IntegracaoSection::validarFluxo(QPointer<IntegracaoSection> self) {
    const auto repo = self->m_container.read(importacaoDreRepositoryProvider);
    // Saved before the wait and compared after it. If the count is 3 here and the user then picks
    // another boat, m_escolha becomes 4 and this answer, summary or error, is discarded.
    const quint64 escolha = self->m_escolha;
    std::optional<ImportacaoDreResumo> resumo;
    QString falha;
    try {
        // A check that stores nothing: counted while out, with nothing to tell after the screen.
        // Named first: g++ 12 destroys twice what is built inside a co_await expression.
        const std::function<QCoro::Task<ImportacaoDreResumo>()> enviarEscrita = [&] {
            return repo->validarImportacaoDreHistorico(self->m_barcoId, self->m_conteudo,
                                                       self->m_nomeArquivo);
        };
        resumo = co_await PendingWrites::count<ImportacaoDreResumo>(enviarEscrita);
    } catch (...) {
        // The failure is kept as text and emitted after the check of self, as the page may no
        // longer exist to emit it. An empty resumo is what marks the failure.
        falha = ajustes_logica::semPrefixo(exceptionText(std::current_exception()));
    }
    if (!self)
        co_return;
    // Cleared even when the answer is discarded: left set, it would keep both buttons disabled and
    // make validar and importar return at once.
    self->m_validando = false;
    // The file or the boat changed meanwhile: this answer is about what is no longer on screen.
    if (self->m_escolha == escolha) {
        if (resumo)
            self->m_validacao = std::move(resumo);
        else
            Q_EMIT self->erro(falha);
    }
    self->render();
}

void IntegracaoSection::importar() {
    if (m_conteudo.isEmpty() || m_nomeArquivo.isEmpty() || m_validando || m_importando)
        return;
    // Tested by validar too, so neither request can start from this page while the other is out.
    m_importando = true;
    render();
    importarFluxo(QPointer<IntegracaoSection>(this));
}

QCoro::Task<> IntegracaoSection::importarFluxo(QPointer<IntegracaoSection> self) {
    const auto repo = self->m_container.read(importacaoDreRepositoryProvider);
    // Watched separately from the page because the trip signal is raised before self is tested,
    // when the page may already be gone.
    QPointer<ProviderContainer> container(&self->m_container);
    const quint64 escolha = self->m_escolha;
    // Copied so that the key and the request name the same boat even if another is picked during
    // the wait. The key is asked for with the file's SHA-256, a fixed 32 bytes, followed by this
    // id, so where one ends and the other begins is unambiguous. The file's name is not part of
    // it: renaming the file does not make it a different import.
    const std::optional<QString> barcoId = self->m_barcoId;
    // One key per import of this file for this boat, kept across its retries.
    const IdempotencyKey key =
        self->m_importacao.keyFor(QCryptographicHash::hash(self->m_conteudo, QCryptographicHash::Sha256) +
                                  barcoId.value_or(QString()).toUtf8());
    std::optional<ImportacaoDreResumo> resumo;
    QString falha;
    try {
        // Named first: g++ 12 destroys twice what is built inside a co_await expression.
        const std::function<QCoro::Task<ImportacaoDreResumo>()> enviarEscrita = [&] {
            return repo->importarDreHistorico(barcoId, self->m_conteudo, self->m_nomeArquivo, key);
        };
        const QString assuntoEscrita = QStringLiteral("Integração");
        resumo =
            co_await PendingWrites::track<ImportacaoDreResumo>(self.data(), assuntoEscrita, enviarEscrita);
    } catch (...) {
        falha = ajustes_logica::semPrefixo(exceptionText(std::current_exception()));
    }
    // The boat's trip list gains the imported trips whether or not the page is still open.
    if (resumo && container)
        container->raise(viagemAlterada);
    if (!self)
        co_return;
    self->m_importando = false;
    if (resumo) {
        // Reported on success alone. After a failure the intent stays open, so a retry with the
        // same file and boat goes out under the same key.
        self->m_importacao.succeeded();
        // The import took place even if the user has since chosen another file or boat, so the
        // success message is shown regardless; just the summary is held back, as it would describe
        // the earlier choice.
        if (self->m_escolha == escolha)
            self->m_resultado = std::move(resumo);
        AppSnackbar::show(self, QStringLiteral("Importação histórica concluída."), {.isSuccess = true});
    } else {
        Q_EMIT self->erro(falha);
    }
    self->render();
}

// Builds the card for either step: importacao selects the imported or the found counts for the
// first three figures, and the rest is common to both.
QWidget* IntegracaoSection::caixaResumo(const QString& titulo, const ImportacaoDreResumo& r,
                                        bool importacao) {
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto* t = rotuloIntegracao(titulo.toUpper(), 11.5, QFont::Bold);
    t->setObjectName(QStringLiteral("tituloResumo"));
    col->addWidget(t);
    const auto figura = [col](const QString& rotulo, int valor) {
        auto* h = new QHBoxLayout;
        h->addWidget(rotuloIntegracao(rotulo, 13.5), 1);
        auto* v = rotuloIntegracao(QString::number(valor), 13.5, QFont::DemiBold);
        v->setObjectName(QStringLiteral("valor"));
        v->setAccessibleName(rotulo);
        h->addWidget(v);
        col->addLayout(h);
    };
    if (importacao) {
        figura(QStringLiteral("Viagens importadas"), r.viagensImportadas);
        figura(QStringLiteral("Receitas importadas"), r.receitasImportadas);
        figura(QStringLiteral("Despesas importadas"), r.despesasImportadas);
    } else {
        figura(QStringLiteral("Viagens encontradas"), r.viagensEncontradas);
        figura(QStringLiteral("Receitas encontradas"), r.receitasEncontradas);
        figura(QStringLiteral("Despesas encontradas"), r.despesasEncontradas);
    }
    figura(QStringLiteral("Viagens já existentes"), r.viagensJaExistentes);
    // The counts are fields of the answer, not the lengths of the lists drawn below.
    figura(QStringLiteral("Erros"), r.errosCount);
    figura(QStringLiteral("Avisos"), r.avisosCount);
    // An empty list adds neither heading nor spacing.
    const auto lista = [col](const QString& cabecalho, const QStringList& linhas) {
        if (linhas.isEmpty())
            return;
        col->addSpacing(4);
        col->addWidget(rotuloIntegracao(cabecalho, 13.5, QFont::Bold));
        for (const QString& l : linhas) {
            auto* label = rotuloIntegracao(l, 13);
            label->setObjectName(QStringLiteral("linha"));
            col->addWidget(label);
        }
    };
    lista(QStringLiteral("Erros"), r.erros);
    lista(QStringLiteral("Avisos"), r.avisos);
    return AppCard::flat(box, QMargins(14, 12, 14, 12));
}

void IntegracaoSection::render() {
    QString barco = kSemBarco;
    for (const Barco& b : m_barcos)
        if (m_barcoId && b.id == *m_barcoId) {
            barco = b.nome;
            break;
        }
    m_barcoLabel->setText(barco);
    m_arquivoLabel->setText(m_nomeArquivo.isEmpty() ? kSemArquivo : m_nomeArquivo);
    m_validar->setText(m_validando ? QStringLiteral("Validando...") : QStringLiteral("Validar arquivo"));
    m_validar->setEnabled(!m_conteudo.isEmpty() && !m_validando && !m_importando);
    m_importar->setText(m_importando ? QStringLiteral("Importando...")
                                     : QStringLiteral("Importar histórico"));
    // Importing needs a validation of the current choice that allows it. descartarResumos clears
    // m_validacao, so a new file or boat disables the button until it is validated again.
    m_importar->setEnabled(m_validacao && m_validacao->podeImportar && !m_importando && !m_validando);

    // The summaries are drawn again only when they changed: a render for a button's state or the boat
    // keeps them, and the place the user scrolled to in them.
    const auto caixa = [this](QWidget*& box, std::optional<ImportacaoDreResumo>& desenhado,
                              const std::optional<ImportacaoDreResumo>& atual, const QString& titulo,
                              bool importacao, const QString& nome) {
        // On the first render both values are empty and there is no box, so nothing is built.
        if (desenhado == atual && (box != nullptr) == atual.has_value())
            return;
        // deleteLater keeps the box alive until control returns to the event loop, so it is hidden
        // at once; otherwise the old and new summaries could show together.
        if (box) {
            box->hide();
            box->deleteLater();
            box = nullptr;
        }
        desenhado = atual;
        if (!atual)
            return;
        // With the validation's box present count() is 1, so a result goes in at index 1, below
        // it; a validation goes in at 0 and pushes a result down.
        box = caixaResumo(titulo, *atual, importacao);
        box->setObjectName(nome);
        // The validation's summary stays above the import's.
        m_resumos->insertWidget(importacao ? m_resumos->count() : 0, box);
    };
    caixa(m_validacaoBox, m_validacaoDesenhada, m_validacao, QStringLiteral("Resumo da validação"), false,
          QStringLiteral("resumoValidacao"));
    caixa(m_resultadoBox, m_resultadoDesenhado, m_resultado, QStringLiteral("Resultado da importação"), true,
          QStringLiteral("resultadoImportacao"));
}

// planilhaFluxo knows just the PlanilhaPicker interface and reads the implementation from here, so
// the dialog can be replaced without changing the page.
const Provider<std::shared_ptr<PlanilhaPicker>> planilhaPickerProvider{
    "planilhaPickerProvider",
    [](Ref) -> std::shared_ptr<PlanilhaPicker> { return std::make_shared<FileDialogPlanilhaPicker>(); },
    KeepAlive::Yes, Lifetime::wholeRun()};

// Supplies the instantiation that the header's extern template declaration tells other units not
// to generate; without it they could fail to link.
template class Provider<std::shared_ptr<PlanilhaPicker>>;

#include "moc_integracao_section.cpp"
