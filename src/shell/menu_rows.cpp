/*
 * Builds the rows of the menu tree from fixed tables and offers the operations on them: folding,
 * unfolding and searching. buildMenu picks the tables by the settings, add drops the rows that the
 * mode or the user's grants exclude, and the survivors are then numbered and folded. The tree is a
 * flat list: a row's children are the deeper rows that follow it, so order matters throughout. The
 * two key lists at the end tell the dispatcher which rows start a procedure.
 */
#include "shell/menu_rows.hpp"

#include <cstdio>
#include <cstdlib>

#include "runtime/values/text.hpp"

namespace qvdt::shell {
namespace {

// Whether a row is subject to the user's grants. In the first group the headings are Always, so
// they remain even when every row under them is refused.
enum class Added { Always, Filtered };
// The mode or setting a row depends on, tested before any grant. StructureShown looks at
// structureHidden and not at the mode.
enum class When { Always, NotInP, OnlyInP, StructureShown };

// One table entry. Its place in the table is its place in the tree: it belongs to the nearest
// entry above it with a smaller level, so moving an entry can give it another parent.
struct Declared {
    // Depth from 1, written positive here; collapse later puts in the sign.
    int level;
    const char* caption;
    const char* captionInP;  // the caption in mode P, or nullptr when it is the same
    // Written in mixed case and upper-cased by add. Not unique: "?Informes" and "?Consultas" head
    // a branch in two tables, so a row is told apart by its group as well.
    const char* key;
    Added added;
    When when = When::Always;
    // Replaces the group's code for this row alone: the first row gets "Qnnet:WinQndt" where its
    // neighbours get "DO".
    const char* moduleCode = nullptr;  // QPRC:PROCESO when not the group's own
};

// Group "Dotacion", module code "DO" unless given.
const std::vector<Declared> kDotacion{
    {1, "Dotación de Empleados", "Elementos de Protección Personal", "?Dotacion", Added::Always, When::Always,
     "Qnnet:WinQndt"},
    {2, "Transacciones", nullptr, "?DotacionTransacciones", Added::Always},
    {3, "Novedades Dotación", nullptr, "qvdt:BrwNVDT", Added::Always},
    {3, "Liquidación de Dotación", nullptr, "qvdt:Liq_Dotacion", Added::Always},
    {3, "Manejo de Entregas ", nullptr, "?TransaccionesManejodeDotacinporRelacinSindical", Added::Always},
    {4, "Asignación Global de Elementos", nullptr, "qv2dt:winAsignacionGlobal", Added::Filtered},
    {4, "Generación de Entregas", nullptr, "Wndt:WinSlcForEtg", Added::Filtered},
    {4, "Cierre de Entregas", nullptr, "Qvdt:TagDLCc", Added::Filtered},
    {2, "Informes", nullptr, "?Informes", Added::Always},
    {3, "Informe de Elementos Dotación", "Informe de Elementos Protección", "Wndt:WinRptCdt",
     Added::Filtered},
    {3, "Informe de Existencias de Elementos", nullptr, "Qvdt:WinRptExisCdt", Added::Filtered},
    {3, "Impresión de Ficha Técnica", nullptr, "Qvdt:WndFichaCDT", Added::Filtered},
    {3, "Informe de Equipos", nullptr, "Wni:nom602Eqp", Added::Filtered, When::NotInP},
    {3, "Informe Entregas / Definición", nullptr, "Wndt:WinRptDleDrs", Added::Filtered},
    {3, "Informes Definición (Asignación)", nullptr, "Wvdt:WinInfDot", Added::Filtered},
    {3, "Porcentajes de Entrega", nullptr, "qv2dt:RptCDTCntEtg", Added::Filtered},
    {3, "Pendientes de Entrega", nullptr, "qv2dt:PendientesDLE", Added::Filtered},
    {2, "Consultas", nullptr, "?Consultas", Added::Always},
    {3, "Entregas por Período", nullptr, "Wvdt:SlcDLC", Added::Filtered, When::NotInP},
    {3, "Definición Elementos por Estructura", nullptr, "Qvdt:SlcDrsCdt", Added::Filtered, When::OnlyInP},
    {3, "Definición Dotación por Elemento", nullptr, "Qvdt:SlcDTE", Added::Filtered, When::NotInP},
    {3, "Historia Entregas por Empleado", nullptr, "Qvdt:SlcEMPDTE", Added::Filtered},
    {3, "Existencias por Elemento", nullptr, "Qvdt:SlcExisCDT", Added::Filtered},
    {2, "Registro", nullptr, "?Configuracin", Added::Always},
    {3, "Datos de la empresa", nullptr, "Huno0:BrwEPR", Added::Filtered},
    {3, "Calendario de Entregas", nullptr, "qv2dt:slcCPDT", Added::Filtered},
    {3, "Elementos de Dotación", "Elementos de Protección Personal", "Qvco9:BrwCDT", Added::Filtered},
    {3, "Asignacion de Elementos de Dotación", "Asignacion Elementos de Protección Personal",
     "Qvdt:SlcForDef", Added::Filtered},
    {3, "Empleados", nullptr, "Qvco5:BrwEMP", Added::Filtered},
    {3, "Variables de Usuario", nullptr, "QvCSG:BrwVSV", Added::Filtered},
    {3, "Estructura Administrativa", nullptr, "Huno0:BrwTRC", Added::Filtered, When::StructureShown,
     "Huno0:BrwTRC"},
    {3, "Tablas de Estructura Administrativa", nullptr, "Huno0:BrwDTR", Added::Filtered, When::StructureShown,
     "Huno0:BrwDTR"},
    {3, "Equipos", nullptr, "Qvco9:BrwEQP", Added::Filtered, When::NotInP},
    {3, "Variables del Sistema", nullptr, "Co3:FrmVSY", Added::Filtered},
};

// The inventory branch: group "Inventarios", module code "Kormd", every row filtered.
const std::vector<Declared> kInventarios{
    {2, "Sistema de Inventarios", nullptr, "Inventarios", Added::Filtered},
    {3, "Seleccionar Bodega", nullptr, "Huno1:WinSlcBDG", Added::Filtered},
    {3, "Transacciones", nullptr, "?Procesamiento", Added::Filtered},
    {4, "Movimiento de Inventarios", nullptr, "Korm1:BrwMVI", Added::Filtered},
    {4, "Balance de Articulos", nullptr, "Korm1:WinBalance", Added::Filtered},
    {3, "Consultas", nullptr, "?Consultas", Added::Filtered},
    {4, "Costos y Existencias de Articulos", nullptr, "?ConsultasCostosyExistenciasdeArticulos",
     Added::Filtered},
    {5, "General", nullptr, "Korm2:SlcARTSAIg", Added::Filtered},
    {5, "Por Bodega", nullptr, "Huno1:SlcARTSAI", Added::Filtered},
    {5, "Por Bodega a la Fecha", nullptr, "Korm1:ExistART", Added::Filtered},
    {4, "Catálogo de Artículos", nullptr, "Huno1:SlcART", Added::Filtered},
    {4, "Transacciones", nullptr, "Huno1:SlcTRA", Added::Filtered},
    {3, "Informes", nullptr, "?Informes", Added::Filtered},
    {4, "Consumos de Artículos", nullptr, "Korm3:WinclaArtConsumos", Added::Filtered},
    {4, "Movimientos de Inventarios", nullptr, "?InformesMovimientosdeInventarios", Added::Filtered},
    {5, "Clasificado", nullptr, "Korm3:WinRptMVM", Added::Filtered},
    {5, "De Diario", nullptr, "Korm3:WinRptMVMdia", Added::Filtered},
    {4, "Existencias y Costos de Artículos", nullptr, "Korm3:WinClaSAI", Added::Filtered},
    {4, "Control de Artículos", nullptr, "Korm3:winclaARTctl", Added::Filtered},
    {4, "Catálogo de Bodegas", nullptr, "Korm3:WinRptBDG", Added::Filtered},
    {4, "Catálogo de Artículos", nullptr, "Korm3:WinClaART", Added::Filtered},
    {4, "Catálogo de Proveedores", nullptr, "Pesk2:winclaPRO", Added::Filtered},
    {4, "Tablas de Referencia", nullptr, "?InformesTablasdeReferencia", Added::Filtered},
    {5, "Calendarios de Inventario", nullptr, "Korm3:WinRptCAI", Added::Filtered},
    {5, "Unidades de Bodegas", nullptr, "Korm3:WinRptUNI", Added::Filtered},
    {5, "Unidades Comerciales", nullptr, "Korm3:WinRptUNC", Added::Filtered},
    {5, "Unidades de Empaque", nullptr, "Korm3:WinRptUEP", Added::Filtered},
    {5, "Estantes", nullptr, "Korm3:WinRptETN", Added::Filtered},
    {5, "Zonas", nullptr, "Pesk3:WinRptZON", Added::Filtered},
    {3, "Registro", nullptr, "?Registro", Added::Filtered},
    {4, "Calendarios de Inventarios", nullptr, "Huno1:BrwCAI", Added::Filtered},
    {4, "Artículos", nullptr, "Huno1:BrwART", Added::Filtered},
    {4, "Clases de Artículos", nullptr, "Huno1:BrwGSI", Added::Filtered},
    {4, "Estantes", nullptr, "Huno1:BrwETN", Added::Filtered},
    {4, "Unidades de Bodega", nullptr, "Huno1:BrwUNI", Added::Filtered},
    {4, "Unidades de Empaque", nullptr, "Huno1:BrwUEP", Added::Filtered},
    {4, "Definición de Descripciones Alternas", nullptr, "Huno1:BrwDES", Added::Filtered},
    {4, "Transacciones", nullptr, "Huno1:BrwTRA", Added::Filtered},
    {4, "Proveedores", nullptr, "Huno0:BrwPRO", Added::Filtered},
    {4, "Clases de Proveedores", nullptr, "Huno1:BrwCLA", Added::Filtered},
    {4, "Compradores", nullptr, "Huno1:BrwFUN", Added::Filtered},
    {4, "Grupos de Suministro", nullptr, "Huno1:BrwGSA", Added::Filtered},
    {4, "Zonas", nullptr, "Huno0:BrwZON", Added::Filtered},
};

// Takes the place of the inventory branch above when the setting is "W". Its rows carry the same
// group, "Inventarios", so the dispatcher looks up their keys in inventariosList.
const std::vector<Declared> kSiesa{
    {2, "Sistema de Inventarios SIESA", nullptr, "Inventarios", Added::Filtered},
    {3, "Exportacion para Inventarios Siesa", nullptr, "Qvdt:ExpDleSiesa", Added::Filtered},
};

// Group "Ayuda", module code "MO", every row filtered, always built.
const std::vector<Declared> kAyuda{
    {2, "Ayuda", nullptr, "AyudasdelSistema", Added::Filtered},
    {3, "Registro", nullptr, "Wha:BrwTHY", Added::Filtered},
    {3, "Buscar Ayuda sobre...", nullptr, "Wha:TreeAyuda", Added::Filtered},
    {3, "Generar Ayuda sobre...", nullptr, "Wha:GenAyuda", Added::Filtered},
};

// Appends the entries of one table that pass, in table order. Each entry is judged alone: refusing
// a heading does not remove the entries below it.
void add(std::vector<MenuRow>& rows, const std::vector<Declared>& table, const char* group,
         const char* moduleCode, const MenuSettings& settings,
         const std::function<bool(const std::string&)>& granted) {
    bool modeP = settings.mode == 'P';  // case-sensitive, as the mode is stored
    for (const Declared& d : table) {
        // These tests come first, so a grant is never asked for a row that the mode or the
        // structure setting already rules out.
        if (d.when == When::NotInP && modeP) continue;
        if (d.when == When::OnlyInP && !modeP) continue;
        if (d.when == When::StructureShown && settings.structureHidden) continue;
        // Grants and the dispatcher's lists both work with this form: "Qvdt:SlcForDef" becomes
        // "QVDT:SLCFORDEF".
        std::string key = values::upper(values::clip(d.key));
        // The callback is reached only when filtering is on, so with settings.filtered false it
        // may be an empty function.
        if (d.added == Added::Filtered && settings.filtered && !granted(key)) continue;
        MenuRow row;
        // In mode P the first row reads "Elementos de Protección Personal"; an entry without a
        // second caption keeps its usual one.
        row.texto = modeP && d.captionInP ? d.captionInP : d.caption;
        row.level = d.level;
        row.procedimiento = key;
        row.proceso = d.moduleCode ? d.moduleCode : moduleCode;
        row.modulo = group;
        rows.push_back(std::move(row));
    }
}

}  // namespace

// The order of the add calls is the order of the branches on screen: the main group, at most one
// inventory branch, then help.
std::vector<MenuRow> buildMenu(const MenuSettings& settings,
                               const std::function<bool(const std::string&)>& granted) {
    std::vector<MenuRow> rows;
    add(rows, kDotacion, "Dotacion", "DO", settings, granted);
    // Case and trailing blanks do not matter here, unlike in the mode: "s " counts as "S". A value
    // other than S or W leaves the inventory branch out.
    std::string inventory = values::upper(values::clip(settings.inventory));
    if (inventory == "S") add(rows, kInventarios, "Inventarios", "Kormd", settings, granted);
    if (inventory == "W") add(rows, kSiesa, "Inventarios", "Kormd", settings, granted);
    add(rows, kAyuda, "Ayuda", "MO", settings, granted);
    // Numbered after filtering, so the numbers have no gaps. The zero padding makes them sort as
    // text in row order ("002" before "010") up to 999 rows.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        char number[24];
        std::snprintf(number, sizeof number, "%03zu", i + 1);
        rows[i].orden = number;
    }
    // Has to wait until all rows are in place, since a row's sign depends on the row after it.
    collapse(rows);
    return rows;
}

// Folds the tree by making the level of every parent negative. A row is a parent when the next one
// is deeper: levels 1, 2, 3, 3, 2 become -1, -2, 3, 3, 2. A heading that has lost its children to
// the filter thus counts as a leaf. Absolute values are compared, so running it again, or on a
// partly unfolded list, gives the same result.
void collapse(std::vector<MenuRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int level = std::abs(rows[i].level);
        // The last row has no successor and is always a leaf; the bounds test must stay in front
        // of the access.
        bool parent = i + 1 < rows.size() && std::abs(rows[i + 1].level) > level;
        rows[i].level = parent ? -level : level;
    }
}

// Drops the signs, after which a parent can be told only by the deeper row behind it; collapse
// brings the signs back.
void expandAll(std::vector<MenuRow>& rows) {
    for (auto& row : rows) row.level = std::abs(row.level);
}

// Searches downwards from the row after `from`, without wrapping round. Pass -1 to begin at the
// top, and the last hit to find the next one; lower values are not allowed, as the index would be
// negative. Folded rows are searched too, since the level plays no part.
int findRow(const std::vector<MenuRow>& rows, int from, const std::string& text, bool exact) {
    std::string wanted = values::upper(values::clip(text));
    for (int i = from + 1; i < static_cast<int>(rows.size()); ++i) {
        std::string caption = values::upper(values::clip(rows[static_cast<std::size_t>(i)].texto));
        // Case is ignored but accents are not: "articulos" finds "Balance de Articulos" and passes
        // over "Catálogo de Artículos". With an empty text the partial search matches the very
        // next row.
        if (exact ? caption == wanted : caption.find(wanted) != std::string::npos) return i;
    }
    return -1;
}

// The keys that the dispatcher may start for group "Dotacion". Every entry of kDotacion that is
// not a "?" heading appears here; a new one has to be added in both places, or choosing it does
// nothing. The order is free, as the list is only searched.
const std::vector<std::string>& dotacionList() {
    static const std::vector<std::string> list{
        "QVDT:SLCFORDEF",     "WNDT:WINSLCFORETG",   "WVDT:SLCDLC",
        "QVDT:SLCEMPDTE",     "QVDT:SLCDRSCDT",      "WVDT:WININFDOT",
        "QVCO9:BRWCDT",       "QVCO9:BRWEQP",        "QVDT:TAGDLCC",
        "WNDT:WINRPTCDT",     "QVDT:WINRPTEXISCDT",  "QVDT:SLCEXISCDT",
        "QVDT:WNDFICHACDT",   "WNDT:WINRPTDLEDRS",   "WNI:NOM602EQP",
        "QVDT:SLCDTE",        "QVCSG:BRWVSV",        "HUNO0:BRWDTR",
        "HUNO0:BRWTRC",       "QVCO5:BRWEMP",        "QVDT:BRWNVDT",
        "HUNO0:BRWEPR",       "QVDT:LIQ_DOTACION",   "QV2DT:SLCCPDT",
        "QV2DT:RPTCDTCNTETG", "QV2DT:PENDIENTESDLE", "QV2DT:WINASIGNACIONGLOBAL",
        "CO3:FRMVSY"};
    // Built on the first call and kept until the program ends, so the reference stays valid.
    return list;
}

// The same for group "Inventarios", whichever of its two tables was used. That is why the last
// key, from kSiesa, stands here although its prefix is QVDT: the group decides the list, not the
// prefix.
const std::vector<std::string>& inventariosList() {
    static const std::vector<std::string> list{
        "HUNO1:WINSLCBDG",    "KORM1:BRWMVI",       "KORM1:WINBALANCE",
        "KORM2:SLCARTSAIG",   "HUNO1:SLCARTSAI",    "KORM1:EXISTART",
        "HUNO1:SLCART",       "HUNO1:SLCTRA",       "KORM3:WINCLAARTCONSUMOS",
        "KORM3:WINRPTMVM",    "KORM3:WINRPTMVMDIA", "KORM3:WINCLASAI",
        "KORM3:WINCLAARTCTL", "KORM3:WINRPTBDG",    "KORM3:WINCLAART",
        "PESK2:WINCLAPRO",    "KORM3:WINRPTCAI",    "KORM3:WINRPTUNI",
        "KORM3:WINRPTUNC",    "KORM3:WINRPTUEP",    "KORM3:WINRPTETN",
        "PESK3:WINRPTZON",    "HUNO1:BRWCAI",       "HUNO1:BRWART",
        "HUNO1:BRWGSI",       "HUNO1:BRWETN",       "HUNO1:BRWUNI",
        "HUNO1:BRWUEP",       "HUNO1:BRWDES",       "HUNO1:BRWTRA",
        "HUNO0:BRWPRO",       "HUNO1:BRWCLA",       "HUNO1:BRWFUN",
        "HUNO1:BRWGSA",       "HUNO0:BRWZON",       "QVDT:EXPDLESIESA"};
    return list;
}

}  // namespace qvdt::shell
