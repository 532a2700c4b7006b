#include "reportmethod.h"

#include "designchecks.h"
#include "designfigures.h"
#include "gearsearch.h"
#include "hoistrules.h"
#include "keyway.h"
#include "notewriter.h"
#include "settingfigures.h"
#include "units.h"

#include <cmath>
#include <iterator>

using namespace ReportHtml;

namespace {
// An engine constant as the method quotes it: the shortest text that reads back
// the same value, or a fixed number of decimals where the method lines them up.
QString constant(double value)
{
    return QString::number(value);
}

QString constant(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString efficiency()
{
    return constant(stageEfficiency);
}

// Apart from the text it squares: Qt reads "%1²" as the place marker %12.
QString efficiencySquared()
{
    return efficiency() + QChar(0x00B2);
}

// The search's keyway depths, band by band: the first closed at both ends, each
// other one from the previous upper bore to its own, excluded.
QString keywayDepthText()
{
    const KeywayDepthBand &first = keywayDepthBands[0];
    QStringList bands;
    for (std::size_t i = 1; i < std::size(keywayDepthBands); ++i)
        bands << translated("%1 jusqu'à %2")
                     .arg(constant(keywayDepthBands[i].depth, 1),
                          constant(keywayDepthBands[i].upTo));
    const QString last = bands.takeLast();
    const QString outside = constant(noKeywayDepth, 1).replace(QLatin1Char('-'), QChar(0x2212));
    return translated("profondeur de clavette p(B) : %1 mm de %2 à %3 mm d'alésage inclus, puis "
                      "%4 et %5 mm (borne haute exclue) ; %6 hors de %2 à %7 mm")
        .arg(constant(first.depth, 1), constant(keywayLeastBore), constant(first.upTo),
             bands.join(QStringLiteral(", ")), last, outside,
             constant(std::end(keywayDepthBands)[-1].upTo));
}

void writeShiftMethod(NoteWriter &out)
{
    out.subsection(translated("Déport de denture : formules"));
    out.paragraph(translated(
        "Les deux étages tournent au même entraxe de fonctionnement a_w (paramètre de "
        "conception ; par défaut le plus grand des deux entraxes de référence), α = 20°, "
        "inv φ = tan φ − φ :"));
    out.list({
        translated("entraxe de référence a0 = m × (z_p + z_r) / 2 ; angle de fonctionnement "
                   "cos α_w = a0 × cos α / a_w, sans solution si a0 × cos α > a_w"),
        translated("somme des déports Σx = (z_p + z_r) × (inv α_w − inv α) / (2 × tan α) ; "
                   "modification d'entraxe y = (a_w − a0) / m ; réduction de saillie k = Σx − y"),
        translated("partage : x_p = max(Σx / 2 ; x_min(z_p)), x_min(z) = 1 − z × sin²α / 2, "
                   "ou x_p donné ; x_r = Σx − x_p"),
        translated("diamètres : tête d_a = m·z + 2m·(1 + x − k), pied d_f = m·z − 2m·(1.25 − x), "
                   "base d_b = m·z·cos α, primitif de fonctionnement d_w = 2·a_w·z / (z_p + z_r)"),
        translated("rapport de conduite εα = [√(r_a,p² − r_b,p²) + √(r_a,r² − r_b,r²) − a_w × "
                   "sin α_w] / (π × m × cos α)"),
        translated("épaisseur au primitif s = m × (π/2 + 2x × tan α) ; en tête s_a = d_a × "
                   "(s / (m·z) + inv α − inv α_a), cos α_a = d_b / d_a ; non conforme sous "
                   "le facteur donné × m (dent pointue si s_a ≤ 0) et si le cercle de pied "
                   "atteint le cercle de tête (d_f ≥ d_a) ; le facteur suit les manuels "
                   "d'engrenages (Niemann et Winter, Maschinenelemente II : s_a de 0.2·m à "
                   "0.4·m environ, %1·m par défaut)")
            .arg(constant(DesignSettings().tipThicknessFactor)),
        translated("étage coaxial par déport : a_w au moins égal à a0 × cos α, l'entraxe "
                   "minimal que l'étage atteint par déport (limite de la ligne du bilan), et "
                   "aucune de ses deux roues non conforme en tête ou au pied ; la sous-coupe "
                   "est jugée sur ses propres lignes"),
        translated("pression de Hertz : celle des étages, à a_w, Ft et d_pignon restant ceux "
                   "de référence ; la flexion σF garde la table de Lewis, sans déport"),
        translated("le bilan juge la sous-coupe avec le déport x de chaque roue et le rapport "
                   "de conduite à a_w ; la capacité de charge prend la même géométrie"),
    });
    out.paragraph(translated(
        "Source : géométrie des dentures droites à déport (par exemple « Profile Shifted "
        "External Spur Gears », bolsover.com, dont l'exemple m 3, z 12/24, a_w 56.5 est "
        "reproduit)."));
}

// The rating's formulas as engine/loadcapacity.cpp applies them, each with its source.
void writeCapacityMethod(NoteWriter &out)
{
    const DesignSettings defaults;
    out.subsection(translated("Capacité de charge (ISO 6336) : formules"));
    out.paragraph(translated(
        "Chaque étage est évalué selon ISO 6336-2 (pression superficielle) et ISO 6336-3 (pied "
        "de dent), dentures droites, dans la forme simplifiée de la DIN 3990-11:1989 pour les "
        "engrenages industriels, avec le déport retenu (x de chaque roue, a_w, α_w, d_a "
        "raccourcis) et le couple T_p et la vitesse n_p de l'arbre du pignon (5 % perdus par "
        "étage) ; N, mm, MPa, m/s :"));
    out.list({
        translated("F_t = 2000 × T_p / d_p ; v = π × d_p × n_p / 60000 ; u = z_r / z_p ; K_A "
                   "donné (%1 par défaut : moteur électrique, chocs modérés)")
            .arg(defaults.applicationFactor),
        translated("K_v par roue, d'après sa classe DIN 3962 comme le fait la forme simplifiée "
                   "(ISO 6336-1 en prend un par engrènement) : 1 + (K_1 / max(K_A × F_t / b ; "
                   "100) + 0.0193) × z_p × v / 100 × √(u² / (1 + u²)), K_1 = 9.6, 15.3, 24.5, "
                   "34.5, 53.6, 76.6, 122.5 pour les classes 6 à 12 (DIN 3990-11, éq. 3.04, "
                   "tableau 3.1) ; non vérifié dès que z_p × v / 100 × √(u² / (1 + u²)) ≥ 10"),
        translated("K_Hβ : F_m = F_t × K_A × K_v ; f_sh = F_m / b × A × (b / d_p)² µm, A = 0.023 "
                   "sans correction, 0.016 dépouille, 0.012 bombé ; F_βx = 1.33 × f_sh + f_ma ; "
                   "y_β = 0.15 × F_βx (cémenté, nitruré), 320 / σ_Hlim × F_βx (trempé et revenu, "
                   "construction), 0.55 × F_βx (fonte), moyenne des deux roues ; F_βy = F_βx − "
                   "y_β ; c_γ = 20 ; K_Hβ = 1 + c_γ × F_βy / (2 F_m / b) jusqu'à 2, sinon √(2 c_γ "
                   "× F_βy / (F_m / b)) (DIN 3990-11, 3.4)"),
        translated("K_Fβ = K_Hβ^N, N = 1 / (1 + h/b + (h/b)²), h = 2.25 × m, h/b au plus 1/3 "
                   "(éq. 3.22) ; K_Hα, K_Fα d'après ISO 6336-1:2006, tableau 9 (DIN 3990-11, "
                   "tableau 3.3), selon la classe la plus grossière, K_A × F_t / b face à 100 "
                   "N/mm et la trempe superficielle des deux roues"),
        translated("pression : Z_H = √(2 cos α_w / (cos²α × sin α_w)) ; Z_E = 189.81 √MPa (acier "
                   "sur acier, E = 206000 MPa, ν = 0.3) ; Z_ε = √((4 − εα) / 3) ; Z_B, Z_D = "
                   "max(1 ; M_1, M_2) ; σ_H0 = Z_H Z_E Z_ε √(F_t (u + 1) / (d_p b u)) ; σ_H = Z_B "
                   "(Z_D pour la roue) × σ_H0 × √(K_A K_v K_Hβ K_Hα) ; σ_HP = σ_Hlim × Z_NT × "
                   "Z_L Z_v Z_R × Z_W × Z_X à S = 1 ; S_H = σ_HP / σ_H (DIN 3990-11, 4)"),
        translated("Z_L Z_v Z_R = 0.85 pour deux flancs taillés, 1 pour deux flancs rectifiés "
                   "ou rasés de R_z100 ≤ 4 µm, 0.92 sinon (éq. 4.20 à 4.22) ; Z_W, Z_X, Y_X, "
                   "Y_δrelT et Y_RrelT d'après les tableaux 4.2, 5.1 et les éq. 5.11 à 5.19, "
                   "égaux à 1 pour ces modules"),
        translated("pied, méthode de la tangente à 30° sur la crémaillère (h_aP = m, h_fP = "
                   "1.25 m, ρ_fP donné, 0.38 m ISO 53 profil A) : ϑ = 2G / z × tan ϑ − H, "
                   "itéré depuis π/6 jusqu'à 1e-12 ; s_Fn, ρ_F, h_Fa avec la charge en tête ; "
                   "Y_Fa = 6 (h_Fa / m) cos α_Fa / ((s_Fn / m)² cos α) ; Y_Sa = (1.2 + 0.13 L) "
                   "q_s^(1 / (1.21 + 2.3 / L)) ; Y_ε = 0.25 + 0.75 / εα (DIN 3990-11, annexe D, "
                   "ISO 6336-3:2006, 6.2, méthode B)"),
        translated("σ_F = F_t / (b m) × Y_Fa Y_Sa Y_ε × K_A K_v K_Fβ K_Fα ; σ_FP = σ_FE × Y_NT × "
                   "Y_δrelT × Y_RrelT × Y_X, σ_FE = 2 σ_Flim ; S_F = σ_FP / σ_F (DIN 3990-11, 5)"),
        translated("durée : N_L = 60 × n × L_h ; L_h donné, sinon d'après la classe du temps de "
                   "marche journalier quand le service est donné (≤ 0.25 h : 400 h, ≤ 0.5 : 800, "
                   "≤ 1 : 1600, ≤ 2 : 3200, ≤ 4 : 6300, ≤ 8 : 12500, ≤ 16 : 25000, au-delà : "
                   "50000), sinon endurance (Z_NT = Y_NT = 1) ; Z_NT et Y_NT d'après les courbes "
                   "de la DIN 3990-11, tableaux 4.3 et 5.2 (cémenté : Z_NT 1.6 jusqu'à 10⁵ "
                   "cycles, 1 dès 5·10⁷ ; Y_NT 2.5 jusqu'à 10³, 1 dès 3·10⁶)"),
        translated("bilan : S_H ≥ S_Hmin (1.0 par défaut) et S_F ≥ S_Fmin (1.4 par défaut) pour "
                   "chaque roue ; non vérifié, avec sa raison, quand le matériau n'est pas "
                   "renseigné, qu'une formule sort de son domaine ou que l'étage n'atteint pas "
                   "a_w. Les matériaux sont saisis (type, σ_Hlim, σ_FE, dureté) : aucune table "
                   "publiée de matériaux nommés n'est reprise"),
    });
}

// The shafts', keys' and bearings' formulas as engine/shaftrating.cpp applies them.
void writeShaftMethod(NoteWriter &out)
{
    const DesignSettings defaults;
    out.subsection(translated("Arbres, clavettes et roulements : formules"));
    out.list({
        translated("efforts de chaque engrènement : F_t = 2000 × T / d_w (T couple de l'arbre de "
                   "la roue menante, d_w son diamètre primitif de fonctionnement), F_r = F_t × "
                   "tan α_w ; sur l'arbre inférieur les deux engrènements sont du même côté (vers "
                   "l'axe principal) : leurs efforts radiaux s'ajoutent, leurs efforts "
                   "tangentiels s'opposent (la roue 2 est menée, le pignon 3 mène)"),
        translated("disposition : jeu c (%1 mm par défaut) ; arbre moteur : paliers à b12 + 2c, "
                   "pignon 1 au milieu ; arbre inférieur : b12 + b34 + 3c, roue 2 à c + b12/2, "
                   "pignon 3 à 2c + b12 + b34/2 du palier côté moteur ; treuil : b34 + 2c, roue 4 "
                   "au milieu ; le tambour sur ses propres paliers ; portées et positions "
                   "saisies prioritaires")
            .arg(defaults.shaftGap),
        translated("arbre en appui simple : réactions et moments dans le plan des centres et "
                   "le plan tangentiel, résultante M à chaque portée ; couple T de la chaîne "
                   "de puissance"),
        translated(
            "endurance (Shigley, Mechanical Engineering Design, 9e éd., éq. 6-8, 6-19, "
            "6-20, tableaux 6-2, 6-5) : S_e = k_a × k_b × k_e × 0.5 × S_ut (S_ut ≤ 1400 MPa, "
            "700 MPa au-delà), k_a = 4.51 × S_ut^−0.265 (usiné), k_b = (d / 7.62)^−0.107 "
            "de 2.79 à 51 mm, 1.51 × d^−0.157 jusqu'à 254 mm, k_e = %1 à 99 %")
            .arg(defaults.shaftReliabilityFactor),
        translated("fatigue à la rainure (DE-Goodman, Shigley éq. 7-7, arbre tournant, couple "
                   "constant) : 1 / n_f = 32 K_f M / (π d³ S_e) + √3 × 16 K_fs T / (π d³ S_ut) ; "
                   "plastification (éq. 7-15, 7-16) : n_y = S_y / √((32 K_f M / (π d³))² + 3 × "
                   "(16 K_fs T / (π d³))²) ; K_f = %1, K_fs = %2 par défaut (rainure fraisée "
                   "en bout, Shigley tableau 7-1, première itération)")
            .arg(defaults.keyseatBendingFactor)
            .arg(defaults.keyseatTorsionFactor, 0, 'f', 1),
        translated("acier de l'arbre saisi (S_ut, S_y) ou AISI 1045 étiré à froid (S_ut 630, "
                   "S_y 530 MPa, Shigley tableau A-20) ; non vérifié sans acier"),
        translated("clavette parallèle de l'alésage (DIN 6885-1, b × h, t₁, t₂ de plus de 6 à "
                   "65 mm), longueur l = largeur de la roue − b (bouts ronds) : p = 2000 T / (d "
                   "(h − t₁) (l − b)), τ = 2000 T / (d b (l − b)) ; p admissible saisie, sinon "
                   "S_y / n_y de l'acier le plus faible (Mott, Machine Elements in Mechanical "
                   "Design, 4e éd., 11-3) ; τ admissible 0.577 S_y / n_y ; une clavette pas plus "
                   "longue que sa largeur, ou un alésage hors table, est non conforme"),
        translated("roulements (ISO 281:2007, éq. 1) : P = réaction du palier, L₁₀ = (C / P)^p × "
                   "10⁶ tours, p = 3 à billes, 10/3 à rouleaux, L₁₀h = L₁₀ / (60 n) ; C saisi "
                   "(aucun catalogue : les valeurs des fabricants diffèrent) ; durée requise "
                   "saisie, sinon d'après la classe du service comme pour L_h, sinon non "
                   "vérifié"),
        translated("bilan : n_f ≥ n_f min et n_y ≥ n_y min (1.5 par défaut) à la portée la plus "
                   "faible de chaque arbre, p et τ au plus leurs valeurs admissibles, L₁₀h au "
                   "moins la durée requise"),
    });
}

void writeCheckRules(NoteWriter &out)
{
    out.subsection(translated("Bilan de conception : règles de jugement"));
    out.list({
        translated("bilan : « non conforme » dès qu'une vérification échoue ; « incomplet » "
                   "quand aucune n'échoue mais que certaines ne sont pas vérifiées (aucun jeu, "
                   "donnée non renseignée…), avec la liste de ce qui manque et pourquoi ; "
                   "« conforme » seulement quand toutes sont conformes ou en avertissement"),
        translated("une limite minimale (ou maximale) est tenue à 1e-9 près en valeur "
                   "relative : cet écart n'absorbe que les arrondis du calcul en virgule "
                   "flottante (un tambour de 101.2 mm sur un câble de 8.8 mm donne D/d = "
                   "12.499999999999998 pour 12.5) ; les critères propres de la recherche "
                   "(Zmin, q ≤ R, alignement, résistance, jante) sont jugés exactement comme "
                   "par la recherche"),
        translated("jante sous la rainure (AGMA 2001-D04, facteur d'épaisseur de jante K_B ; "
                   "Shigley, éq. 14-40) : t_R = d_f / 2 − (B / 2 + t) avec le pied de taille "
                   "de la roue d_f = m·z − 2m·(1.25 − x), son déport x compris ; h_t = 2.25·m, "
                   "m_B = t_R / h_t comparé au minimum donné (%1 par défaut)")
            .arg(constant(DesignSettings().rimBackupMin)),
        translated("facteur de jante K_B = 1.6 × ln(2.242 / m_B) pour m_B < %1, K_B = 1 à "
                   "partir de %1 ; sous un minimum relevé au-delà de %1 le motif dit « sous "
                   "le minimum demandé », sans K_B ; t_R ≤ 0 : pas de jante")
            .arg(constant(fullRimBackupRatio)),
        translated("rapport de conduite εα : conforme au minimum donné, avertissement entre "
                   "%1 et ce minimum, non conforme sous %1 (les dents perdent le contact)")
            .arg(constant(leastContinuousContactRatio, 1)),
    });
}

void writeHoistMethod(NoteWriter &out)
{
    out.subsection(translated("Treuil selon les règles de levage"));
    out.list({
        translated("D = diamètre au centre du câble sur la première couche (diamètre du "
                   "tambour + diamètre du câble) ; d = diamètre du câble ; D/d comparé à h1"),
        translated("force de rupture minimale F_min = K × d² × R_r / 1000 (kN), K = %1 "
                   "pour un câble 6×36 à âme métallique (IWRC), %2 à âme textile (FC), "
                   "R_r la classe des fils (%3 ou %4 N/mm²) ; ou la force donnée")
            .arg(constant(ropeFactor(RopeCore::SteelCore), 3),
                 constant(ropeFactor(RopeCore::FibreCore), 3), constant(wireGrades[0]),
                 constant(wireGrades[1])),
        translated("traction du câble S = masse de la charge × %1 (un brin) ; Z_p = 1000 × "
                   "F_min / S")
            .arg(constant(units::gravity)),
        translated("groupe de mécanisme : donné (M1 à M8), ou lu d'après le service : temps "
                   "de marche moyen journalier t = 2 × N × H × T / (V × 60) (h), N cycles par "
                   "heure, H la hauteur de levage (m), T les heures de travail par jour, V la "
                   "vitesse de levage sur la dernière couche (m/min)"),
        translated("frein de maintien sur l'arbre moteur : couple requis ≥ %1 × poids de "
                   "la charge × rayon de la dernière couche × q / %2")
            .arg(constant(brakeMargin), efficiencySquared()),
        translated("plus de %1 couches de câble : avertissement").arg(maxGoodLayers),
    });
    QList<Column> columns = {{translated("Groupe"), 40, false}};
    const int width = 60 / int(mechanismGroups.size());
    for (const MechanismGroupLimits &row : mechanismGroups)
        columns.append({groupName(row.group), width});
    Row drum = {translated("Tambour h1 (D/d minimal)")};
    Row rope = {translated("Câble Z_p minimal")};
    for (const MechanismGroupLimits &row : mechanismGroups) {
        drum.append(QString::number(row.drumRatioMin));
        rope.append(QString::number(row.ropeSafetyMin));
    }
    out.table("hoist-groups", columns, {drum, rope});

    QList<Column> dutyColumns = {{translated("Spectre de charge"), 12, false}};
    for (int dutyClass = 0; dutyClass < dutyClasses; ++dutyClass) {
        const double bound = dutyClassBounds[dutyClass];
        dutyColumns.append({std::isfinite(bound) ? translated("≤ %1 h").arg(QString::number(bound))
                                                 : translated("> %1 h").arg(QString::number(
                                                       dutyClassBounds[dutyClass - 1])),
                            11});
    }
    QList<Row> dutyRows;
    for (const DutyGroupRow &row : dutyGroupRows) {
        Row groups = {loadSpectrumWord(row.spectrum)};
        for (int group : row.groups)
            groups.append(group > 0 ? groupName(group) : translated("au-delà"));
        dutyRows.append(groups);
    }
    out.table("hoist-duty", dutyColumns, dutyRows);
    out.paragraph(translated(
        "Sources : h1 par groupe selon la FEM 1.001 telle que la citent les constructeurs "
        "(kinocranes.com, « Choice of pulleys, drums and rope attachment device in FEM "
        "standard ») ; Z_p par groupe selon la note Certex « Safe use and purpose of steel wire "
        "ropes » ; facteur K selon le tableau du câblier « Calculation variables » "
        "(vornbaeumen.de) ; groupe d'après le service selon la FEM 9.511, « Rules for the "
        "design of serial hoist units — classification of mechanisms » (classes de t "
        "fermées à droite ; léger jusqu'à 0.25 h, sous le tableau : M1 ; au-delà du tableau, "
        "le service est hors tableau et D/d et Z_p non conformes) ; règle des 125 % "
        "du frein de maintien des règles des appareils de levage."));
}
} // namespace

void writeMethod(NoteWriter &out)
{
    out.section(translated("Méthode"), true);
    out.subsection(translated("Treuil et chaîne de puissance"));
    out.paragraph(translated(
        "Le câble de toute la hauteur s'enroule en couches de spires égales ; le rayon qui "
        "compte est celui du centre du câble sur la couche où l'enroulement s'achève."));
    out.list({
        translated("spires par couche n = largeur du tambour / diamètre du câble (nombre réel, "
                   "non arrondi)"),
        translated("diamètre de la couche 1 : D1 = diamètre du tambour + diamètre du câble ; "
                   "couche suivante : Dk+1 = Dk + 2 × diamètre du câble"),
        translated("longueur enroulée L = Σ n × π × Dk, une couche de plus tant que "
                   "hauteur × 1000 > L ; rayon max = D / 2 de la dernière couche"),
        translated("masse considérée = masse × coefficient de sécurité ; poids = masse "
                   "considérée × %1")
            .arg(constant(units::gravity)),
        translated("puissance au treuil Pw = P × %1 (rendement %2 par étage) ; couple au "
                   "treuil Cw = rayon max × poids × %3")
            .arg(efficiencySquared(), efficiency(), constant(units::metrePerMm)),
        translated("vitesse du treuil ωw = Pw / Cw ; vitesse du moteur ωm = N × 2π / 60 ; "
                   "rapport de transmission requis R = ωw / ωm (sortie/entrée ; la "
                   "réduction i d'un train est l'inverse de son rapport q : i = 1/q)"),
        translated("arbre inférieur : rapport √R (partage égal entre les étages), vitesse "
                   "ωm × √R, couple C_inf = P / (ωm × √R), avec la puissance du moteur et non "
                   "P × %1")
            .arg(efficiency()),
    });

    out.subsection(translated("Recherche des engrenages"));
    out.paragraph(
        translated(
            "La recherche parcourt Z4 puis Z2 de Zmin à Zmax − 1, puis les modules m1 et m2 de "
            "trunc(10 × module minimum) / 10 à trunc(10 × module maximum) / 10 par pas de 0.5 mm "
            "(le pas saisi n'intervient pas), et les coefficients de largeur k1 et k2 pris parmi "
            "%1 et %2. Pour chaque combinaison elle calcule les pignons :")
            .arg(constant(GearSearch::widthCoefs[0]), constant(GearSearch::widthCoefs[1])));
    out.list({
        translated("D = 4·m1·m2·R·Z2·Z4 + (Z4·m2 − Z2·m1)² ; x = (√D + Z2·m1 − Z4·m2) / "
                   "(2·m2) ; y = R·Z2·Z4 / x"),
        translated(
            "Z3 = x et Z1 = y arrondis à l'entier le plus proche (les moitiés en "
            "s'éloignant de zéro) ; rayons primitifs r = m·Z / 2 ; rapport de transmission q = "
            "(Z1·Z3) / (Z2·Z4)"),
    });
    out.paragraph(translated("Un candidat devient le meilleur jeu s'il passe, dans cet ordre :"));
    out.list({
        translated("Z3 ≥ Zmin et Z1 ≥ Zmin ; q ≤ R ; r1 + r2 + r3 + r4 au plus égal à la "
                   "meilleure somme trouvée (à égalité, le dernier visité l'emporte)"),
        translated("alignement : |(r3 + r4) − (r1 + r2)| ≤ t, t étant la tolérance si la case "
                   "est cochée, 0 sinon"),
        translated("résistance : m1 ≥ ∛(%1 × C_inf / (Z1 × k1 × Rpe)) et m2 ≥ ∛(%1 × Cw "
                   "/ (Z3 × k2 × Rpe)), où %1 = 2 / 0.1825 vient de la formule de Lewis "
                   "avec un facteur de forme constant Y = 0.1825, et où C_inf et Cw sont les "
                   "couples de la chaîne de puissance ci-dessus")
            .arg(constant(GearSearch::strengthFactor)),
        translated("jante de chaque roue : 2·r·c − B/2 − p(B) ≥ %1 mm, B étant l'alésage (axe "
                   "moteur pour la roue 1, arbre inférieur pour les roues 2 et 3, axe du "
                   "treuil pour la roue 4) et p(B) la profondeur de clavette")
            .arg(constant(GearSearch::minWallThickness)),
    });
    // The rim test's cosine, as it takes the angle, against the cosine of that angle in degrees.
    const double angle = GearSearch::pressureAngleRadians;
    const double rimCosine = std::cos(angle);
    const double degreeCosine = std::cos(angle * units::radiansPerDegree);
    out.paragraph(
        translated("Dans le critère de jante, c est le cosinus de la constante d'angle de pression "
                   "%1 prise "
                   "en radians : c = cos(%1 rad) = %2, et non cos %1° = %3. Le programme applique "
                   "le critère tel quel ; il est ainsi plus sévère qu'avec l'angle en degrés : il "
                   "demande un "
                   "rayon environ %4 fois plus grand.")
            .arg(constant(angle), constant(rimCosine, 6), constant(degreeCosine, 4),
                 constant(degreeCosine / rimCosine, 1)));
    out.list({
        keywayDepthText(),
        translated("largeurs minimales b12 = k1 × m1 × 1000 et b34 = k2 × m2 × 1000 : chaque "
                   "étage reçoit 0.006 (6 modules) dès que son critère de résistance l'admet, "
                   "sinon 0.01 (10 modules)"),
        translated("module minimum d'un étage : le plus grand des modules de résistance de "
                   "ses deux roues"),
    });

    out.subsection(translated("Analyse du jeu retenu"));
    out.paragraph(
        translated("L'analyse reprend le train trouvé lui-même, Z1 à Z4, m1, m2, b12 et b34 :"));
    out.list({
        translated("vitesses : ωm = N × 2π / 60, ω_inf = ωm × Z1/Z2, ωw = ω_inf × Z3/Z4 ; "
                   "puissances P, %1 P et %2 P ; couples C = P / ω")
            .arg(efficiency(), efficiencySquared()),
        translated("entraxe de référence a0 = m × (z_pignon + z_roue) / 2, entraxe de "
                   "fonctionnement a_w celui du train taillé avec déport (voir plus bas) ; "
                   "diamètres primitif d = m × z, de tête d + 2m, de pied d − 2.5m ; vitesse "
                   "primitive ω_pignon × d_pignon / 2000"),
        translated("effort tangentiel Ft = 2000 × C_pignon / d_pignon, C_pignon étant le "
                   "couple de l'arbre du pignon (arbre moteur pour l'étage 1, arbre "
                   "inférieur pour l'étage 2)"),
        translated("flexion (Lewis) : σF = Ft / (b × m × Y), Y lu dans la table de Lewis des "
                   "dentures à 20° pleine hauteur, interpolé linéairement entre ses valeurs "
                   "de 12 à 400 dents, 0.480 au-delà, sans valeur sous 12 dents ; sécurité "
                   "Rpe / σF"),
        translated("pression de contact nominale (Hertz) à a_w : σH = ZE × ZH × √(Ft × (u + 1) "
                   "/ (b × d_pignon × u)), u = z_roue / z_pignon, ZE = 189.8 √MPa (acier sur "
                   "acier), ZH = √(2 × cos α_w / (cos²α × sin α_w)) (2.4946 à α_w = 20°), "
                   "tous les facteurs de charge à 1 ; la capacité de charge juge σ_H selon "
                   "ISO 6336"),
        translated("sous-coupe : déport minimal x_min = 1 − z × sin²(20°) / 2 ; une roue "
                   "avec x_min > 0 demande un déport (limite théorique 17.1 dents)"),
        translated("masse : chaque roue est un disque d'acier plein au diamètre primitif et "
                   "à la largeur de son étage, 7.85 g/cm³"),
        translated("tambour : les couches de l'enroulement ci-dessus, de diamètre Dk = "
                   "diamètre du tambour + diamètre du câble × (2k − 1), la dernière tenant "
                   "ce qui reste de la hauteur ; vitesse du câble ωw × Dk / 2000, effort "
                   "disponible Cw / (Dk / 2000), temps de levage Σ longueur / vitesse"),
    });
    out.paragraph(translated(
        "Origine des formules de l'évaluation : la formule de Lewis et sa table de facteurs de "
        "forme sont celles des manuels de conception des engrenages (dentures droites à 20° "
        "pleine hauteur), sans facteur dynamique ; la pression de contact est la forme de base "
        "de la norme ISO 6336-2, tous les facteurs de charge (KA, Kv, KHβ, KHα) étant pris "
        "égaux à 1. Ce sont des estimations de deuxième avis ; le bilan juge la pression et le "
        "pied par les sécurités S_H et S_F de la capacité de charge ci-dessous."));

    writeShiftMethod(out);
    writeCapacityMethod(out);
    writeShaftMethod(out);
    writeCheckRules(out);
    writeHoistMethod(out);

    out.subsection(translated("Variantes"));
    out.list({
        translated("une variante est un candidat de la recherche (mêmes boucles, mêmes "
                   "pignons arrondis) qui passe tous ses tests sauf celui de compacité : Z3 "
                   "et Z1 ≥ Zmin, q ≤ R, l'alignement, les quatre critères de jante et les "
                   "deux critères de résistance pour au moins un couple de coefficients"),
        translated("ses coefficients sont ceux que la recherche garderait : le dernier "
                   "couple, dans l'ordre (0.01 ; 0.01), (0.01 ; 0.006), (0.006 ; 0.01), "
                   "(0.006 ; 0.006), qui passe les deux critères de résistance"),
        translated("classement par somme des rayons Σr = r1 + r2 + r3 + r4 croissante ; à "
                   "somme égale, celui que la recherche visite le plus tard d'abord, de sorte "
                   "que la première variante est le jeu retenu par la recherche"),
        translated("entraxes r1 + r2 et r3 + r4, réduction i = (Z2·Z4)/(Z1·Z3) = 1/q, écart "
                   "(R − q)/R en %, masse des quatre roues en disques d'acier pleins au "
                   "diamètre primitif et à la largeur de l'étage, 7.85 g/cm³"),
    });

    out.subsection(translated("Vérification du jeu saisi"));
    out.list({
        translated("rapport de transmission q = (Z1·Z3) / (Z2·Z4), conforme si q ≤ R"),
        translated("différence d'alignement d = (r3 + r4) − (r1 + r2) avec les modules du "
                   "jeu retenu, conforme si |d| ≤ tolérance, que la case soit cochée ou non"),
    });
}
