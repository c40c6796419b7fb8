/*
 * Builds the form for a new or an existing boat and hands what was typed to its owner through one
 * signal. The constructor stacks the fields, the photo box, the status and the buttons, then fills
 * the box from the saved draft or, without a usable one, from the boat's stored photo. Save,
 * Cancel and the back action all end in concluido, which carries a BarcoResultado only when the
 * checks pass. Nothing here sends the boat: the owner does, and holds the three exits shut
 * meanwhile through setOcupado. Picking and downloading are coroutines that hold the page by
 * QPointer, since it may be gone when they resume.
 */
#include "features/ajustes/presentation/screens/barco_cadastro_screen.h"

#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/state/provider.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/text_input/text_input_type.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "features/ajustes/presentation/sheets/ajuste_sheet.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/focus_ring.h"
#include "shared/widgets/text_token.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Digits only, at most `max`.
class DigitosFormatter final : public TextInputFormatter {
public:
    // Characters in `extra` pass the filter beside the digits and count towards `max` like them.
    explicit DigitosFormatter(int max, QString extra = {}) : m_max(max), m_extra(std::move(extra)) {}
    TextEditingValue formatEditUpdate(const TextEditingValue&, const TextEditingValue& v) const override {
        QString t;
        for (const QChar c : v.text)
            if (c.isDigit() || m_extra.contains(c))
                t.append(c);
        // The cut comes after the filter, so rejected characters use up no room: with a limit of
        // 4, "20a185" becomes "20185" and then "2018".
        t = t.left(m_max);
        return TextEditingValue::collapsed(t, int(t.size()));
    }

private:
    int m_max;
    QString m_extra;
};

QCoro::Task<QString> pickerPadrao(QWidget* context) {
    // The dialog is a child of `context` and can be destroyed with it during the wait, so it is
    // held by QPointer and tested again before it is read.
    QPointer<QFileDialog> dialog = new QFileDialog(context, QStringLiteral("Escolher foto"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("Imagens (*.jpg *.jpeg *.png)"));
    const DialogResult r = co_await awaitDialog(dialog);
    QString path;
    if (dialog) {
        if (r == DialogResult::Confirmed && !dialog->selectedFiles().isEmpty())
            path = dialog->selectedFiles().first();
        // The path is copied out first; deletion waits for the event loop, as the dialog may still
        // be delivering its own signal here.
        dialog->deleteLater();
    }
    co_return path;
}

BarcoCadastroScreen::FotoPicker& pickerAtual() {
    // One picker is shared by every page; it is created on first use and starts as the file
    // dialog.
    static BarcoCadastroScreen::FotoPicker p = &pickerPadrao;
    return p;
}

} // namespace

// --- Page
// -------------------------------------------------------------------------------------------------------

void BarcoCadastroScreen::setFotoPicker(FotoPicker picker) {
    // An empty picker puts the file dialog back, so pick never calls an empty function.
    pickerAtual() = picker ? std::move(picker) : FotoPicker(&pickerPadrao);
}

BarcoCadastroScreen::FotoPicker BarcoCadastroScreen::fotoPicker() {
    return pickerAtual();
}

QString BarcoCadastroScreen::draftKey(const std::optional<Barco>& barco) {
    // A boat with id "7" gets "barco_foto_draft_7". All unsaved boats share the "new" key, so a
    // draft left by one new boat is offered to the next.
    return QStringLiteral("barco_foto_draft_") + (barco ? barco->id : QStringLiteral("new"));
}

bool BarcoCadastroScreen::draftUtilizavel(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // The cheap file checks run before the image reader opens anything. An empty file and a
    // symbolic link are refused; a file of exactly kDraftMaxBytes still passes.
    if (!info.exists() || !info.isFile() || info.isSymLink() || info.size() <= 0 ||
        info.size() > kDraftMaxBytes)
        return false;
    QImageReader reader(path);
    // canRead looks at the format without decoding the whole picture; usarFoto does the full read
    // later.
    return reader.canRead();
}

BarcoCadastroScreen::BarcoCadastroScreen(ProviderContainer& container, Router& router,
                                         std::optional<Barco> barco, QWidget* parent)
    : QWidget(parent), m_barco(std::move(barco)), m_prefs(container.read(preferencesProvider)),
      m_draftKey(draftKey(m_barco)), m_ativo(m_barco ? m_barco->ativo : true) {
    setObjectName(QStringLiteral("BarcoCadastroScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new AppPageScaffold(720);
    outer->addWidget(page);
    const QString titulo = m_barco ? QStringLiteral("Editar Barco") : QStringLiteral("Novo Barco");
    const QString sub =
        m_barco ? QStringLiteral("Editar embarcação") : QStringLiteral("Cadastrar embarcação");
    // The top bar's callback holds the page weakly and does nothing once the page is gone.
    QPointer<BarcoCadastroScreen> self(this);
    AppPageTopBarOptions top;
    top.title = titulo;
    top.subtitle = sub;
    top.chipText = QStringLiteral("Frota");
    top.onBack = [self] {
        if (self && !self->m_ocupado)
            Q_EMIT self->concluido(std::nullopt);
    };
    page->useAppTopBar(container, router, top);
    page->useAppBottomNav(container, router, QStringLiteral("ajustes"));
    page->setTitle(titulo);
    page->setSubtitle(sub);

    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(18, 18, 18, 18);
    col->setSpacing(12);
    // The three montar calls append to the same column, so their order is the order on screen.
    // They must all run before the draft is restored below, because usarFoto draws into m_foto.
    montarCampos(col);

    montarFotoEStatus(col);

    montarAcoes(col);
    page->addSection(content);
    page->addStretch();

    // A photo picked earlier for this boat (or for a new one) comes back, when its file is still a picture.
    const std::optional<QString> draft = m_prefs ? m_prefs->getString(m_draftKey) : std::nullopt;
    if (draft && draftUtilizavel(*draft)) {
        // A restored draft counts as a chosen photo and goes out with the next save, just as if it
        // had been picked now.
        usarFoto(*draft);
    } else if (m_barco && m_barco->fotoUrl && !m_barco->fotoUrl->isEmpty()) {
        // The stored photo is only displayed: m_fotoEscolhida stays empty, so saving without a new
        // pick reports no photo path.
        carregarFotoUrl(self, container.read(httpClientProvider), *m_barco->fotoUrl);
    }
}

void BarcoCadastroScreen::montarCampos(QVBoxLayout* col) {
    const auto novoCampo = [col](const QString& nome, const QString& label, const QString& hint,
                                 AppTextFieldOptions o, const QString& valor) {
        auto* f = new AppTextField(label, std::move(o));
        // The object name is the key by which campo finds the field again; renaming one here means
        // changing the lookups in montarAcoes too.
        f->setObjectName(nome);
        definirTextoComoVeio(f, valor);
        f->lineEdit()->setPlaceholderText(hint);
        col->addWidget(f);
    };
    // A new boat starts from a default Barco, which lets both cases share the calls below.
    const Barco b = m_barco.value_or(Barco{});
    novoCampo("nome", "NOME DO BARCO", "Ex: Gulf", opcoesTexto(80, TextCapitalization::Words), b.nome);
    AppTextFieldOptions tie = opcoesTexto(30, TextCapitalization::Characters);
    tie.keyboardType = std::nullopt;
    novoCampo("tie", "TIE / REGISTRO", "Ex: BR-01-2345-678", tie, b.tieRegistro.value_or(QString()));
    AppTextFieldOptions ano;
    ano.keyboardType = TextInputType::number();
    ano.formatters = {std::make_shared<DigitosFormatter>(4)};
    novoCampo("ano", "ANO DE CONSTRUÇÃO", "Ex: 2018", ano, b.ano.value_or(QString()));
    AppTextFieldOptions comp;
    comp.keyboardType = TextInputType::number(false, true);
    // Comma and point both pass while typing, so "18.5" and "18,5" are kept as written;
    // problemaDoComprimento judges the text on saving.
    comp.formatters = {std::make_shared<DigitosFormatter>(kComprimentoMaxCaracteres, QStringLiteral(",."))};
    novoCampo("comp", "COMPRIMENTO (METROS)", "Ex: 18.5", comp, b.comprimentoM.value_or(QString()));
}

void BarcoCadastroScreen::montarFotoEStatus(QVBoxLayout* col) {
    const auto legenda = [col](const QString& texto) {
        auto* l = new QLabel(texto);
        QFont f = l->font();
        f.setWeight(QFont::Medium);
        l->setFont(f);
        setTextToken(l, &AppColorsOf::textSecondary);
        col->addWidget(l);
    };
    legenda(QStringLiteral("FOTO DO BARCO"));
    m_foto = new FotoBox;
    connect(m_foto, &FotoBox::clicked, this, &BarcoCadastroScreen::escolherFoto);
    col->addWidget(m_foto);

    legenda(QStringLiteral("STATUS"));
    // The kit drop-down, drawn by the app style in the tokens of its face.
    m_status = new QComboBox;
    m_status->setObjectName(QStringLiteral("status"));
    m_status->addItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    m_status->setCurrentIndex(m_ativo ? 0 : 1);
    // activated fires for a choice made by the user, not for setCurrentIndex above, so m_ativo
    // keeps the boat's own status until someone changes it.
    connect(m_status, &QComboBox::activated, this,
            [this](int i) { m_ativo = m_status->itemText(i) != QLatin1String("Inativo"); });
    col->addWidget(m_status);

    m_falha = linhaDeFalha(this);
    col->addWidget(m_falha);
}

void BarcoCadastroScreen::montarAcoes(QVBoxLayout* col) {
    auto* acoes = new QHBoxLayout;
    m_salvar = new AppButton(QStringLiteral("Salvar"), AppButton::Kind::Filled);
    m_salvar->setObjectName(QStringLiteral("salvar"));
    m_cancelar = new AppButton(QStringLiteral("Cancelar"), AppButton::Kind::Outlined);
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    acoes->addWidget(m_salvar, 1);
    acoes->addWidget(m_cancelar, 1);
    col->addLayout(acoes);
    connect(m_cancelar, &QPushButton::clicked, this, [this] {
        if (!m_ocupado)
            Q_EMIT concluido(std::nullopt);
    });
    // The checks run in order and the first that fails stops the save. An empty name, or a save
    // already under way, returns without a message.
    connect(m_salvar, &QPushButton::clicked, this, [this] {
        const QString nome = campo("nome")->text().trimmed();
        if (nome.isEmpty() || m_ocupado)
            return;
        // The service keeps a year of build of four digits; a year half typed is refused here first.
        const QString ano = campo("ano")->text().trimmed();
        const bool quatroDigitos =
            ano.size() == 4 && std::all_of(ano.cbegin(), ano.cend(), [](QChar c) { return c.isDigit(); });
        // The year is optional: empty passes, "2018" passes, "201" is refused. The formatter only
        // caps the length, so short years have to be caught here.
        if (!ano.isEmpty() && !quatroDigitos) {
            mostrarFalha(QStringLiteral("Informe o ano de construção com quatro dígitos."));
            return;
        }
        // problemaDoComprimento returns the message to show, and an empty string means the length
        // is accepted.
        if (const QString comprimento = problemaDoComprimento(campo("comp")->text());
            !comprimento.isEmpty()) {
            mostrarFalha(comprimento);
            return;
        }
        // The draft stays until the boat and its photo have reached the service (the screen clears it).
        BarcoResultado r{nome,
                         campo("tie")->text().trimmed(),
                         campo("ano")->text().trimmed(),
                         campo("comp")->text().trimmed(),
                         m_ativo,
                         m_fotoEscolhida};
        // The page neither closes itself nor turns busy here; whoever receives the signal does
        // that, and can come back with mostrarFalha.
        Q_EMIT concluido(r);
    });
}

AppTextField* BarcoCadastroScreen::campo(const QString& nome) const {
    // Gives null for a name that montarCampos did not set.
    return findChild<AppTextField*>(nome);
}

void BarcoCadastroScreen::usarFoto(const QString& path) {
    m_fotoEscolhida = path;
    QImageReader reader(path);
    // Turns the picture as its orientation metadata asks, so phone photos stand upright.
    reader.setAutoTransform(true);
    m_foto->setImagem(reader.read());
}

void BarcoCadastroScreen::escolherFoto() {
    pick(QPointer<BarcoCadastroScreen>(this));
}

QCoro::Task<> BarcoCadastroScreen::pick(QPointer<BarcoCadastroScreen> self) {
    // A copy, because the picker's coroutine may still be running when setFotoPicker replaces the
    // shared one.
    const FotoPicker picker = pickerAtual();
    const QString path = co_await picker(self);
    // A cancelled dialog gives an empty path and leaves the previous photo and draft as they were.
    if (!self || path.isEmpty())
        co_return;
    self->usarFoto(path);
    if (self->m_prefs)
        self->m_prefs->setString(self->m_draftKey, path);
}

QCoro::Task<> BarcoCadastroScreen::carregarFotoUrl(QPointer<BarcoCadastroScreen> self,
                                                   std::shared_ptr<HttpClient> http, QString url) {
    // The photo is served by the service under its base address, behind the session's token.
    const QString base = http->options().baseUrl.toString();
    // A URL outside the service's base address is not requested at all, and the box keeps its
    // placeholder.
    if (!url.startsWith(base))
        co_return;
    HttpOptions o;
    o.responseType = ResponseType::Bytes;
    try {
        // The client adds the base address itself, so only the rest is passed: with base B,
        // "B/fotos/3" asks for "/fotos/3".
        const HttpResponse r = co_await http->get(url.mid(base.size()), o);
        QImage img;
        // The page is tested first, as it may have closed during the download. A photo picked
        // meanwhile wins over the stored one that arrives late.
        if (self && img.loadFromData(r.body) && !self->m_fotoEscolhida)
            self->m_foto->setImagem(img);
    } catch (...) {
        // The placeholder stays.
    }
}

// Going busy also clears the last failure. Going idle leaves the message alone, so a failure may
// be shown before or after the buttons are released.
void BarcoCadastroScreen::setOcupado(bool ocupado) {
    m_ocupado = ocupado;
    m_salvar->setEnabled(!ocupado);
    m_cancelar->setEnabled(!ocupado);
    m_salvar->setText(ocupado ? QStringLiteral("Salvando...") : QStringLiteral("Salvar"));
    if (ocupado)
        mostrarFalha(QString());
}

void BarcoCadastroScreen::mostrarFalha(const QString& texto) {
    m_falha->setText(texto);
    // An empty text hides the line, which is how setOcupado clears it.
    m_falha->setVisible(!texto.isEmpty());
}

QString BarcoCadastroScreen::falha() const {
    // isHidden tells whether the label itself was hidden; isVisible would also be false while the
    // page has not been shown yet.
    return !m_falha->isHidden() ? m_falha->text() : QString();
}

#include "moc_barco_cadastro_screen.cpp"
