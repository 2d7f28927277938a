--TEST--
The free-text and link annotations of two real files (pages overlaid with annotated pages, annotations copied from another file): default appearance, quadding, intent, ending, highlighting mode, quadrilateral count, action kind and URI read as qpdf shows the dictionaries; executing a URI action is the core's error
--SKIPIF--
<?php
exec('qpdf --version 2>&1', $out, $qpdf);
if ($qpdf !== 0) echo 'skip qpdf is not installed: scripts/setup installs it';
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/interactive_support.inc';
$dir = getenv('VLM_PHPT_DIR') . '/fixtures/';
// One entry of a dictionary as qpdf shows it ("-" when absent).
function shown($text, $key) {
    if (preg_match('~/' . $key . ' (\([^)]*\)|/\w+|\d+|\[[^\]]*\])~', $text, $m)) return $m[1];
    return '-';
}
foreach (array('examples__qtest__overlay-page__annotations-out.pdf', 'qpdf__qtest__qpdf__annotations-foreign-file.out.pdf') as $name) {
    echo "== $name\n";
    $doc = new_pdfdoc($dir . $name);
    $counts = array();
    $disagree = 0;
    for ($it = pdfdoc_getpageiterator($doc); pageiterator_hasnext($it); pageiterator_next($it)) {
        $page = pageiterator_current($it);
        for ($i = 0; $i < page_getnumannots($page); ++$i) {
            $annot = page_getannot($page, $i);
            $n = obj_getobjnum(annot_getsdfobj($annot));
            list($status, $q) = qpdf("--show-object=$n " . escapeshellarg($dir . $name));
            $type = annot_gettype($annot);
            if ($type == Annot_e_FreeText) {
                $f = new_freetext(annot_getsdfobj($annot));
                $line = sprintf('FreeText DA %s, quadding %d, intent %d, ending %d, text colour %d, size %s',
                    var_export(freetext_getdefaultappearance($f), true), freetext_getquaddingformat($f),
                    freetext_getintentname($f), freetext_getendingstyle($f), freetext_gettextcolorcompnum($f),
                    freetext_getfontsize($f));
                $agrees = '(' . freetext_getdefaultappearance($f) . ')' === shown($q, 'DA')
                    && (shown($q, 'Q') === '-' ? 0 : (int)shown($q, 'Q')) === freetext_getquaddingformat($f)
                    && shown($q, 'IT') === '-' && shown($q, 'LE') === '-';
            } else if ($type == Annot_e_Link) {
                $k = new_link(annot_getsdfobj($annot));
                $a = link_getaction($k);
                $uri = obj_getbuffer(obj_findobj(action_getsdfobj($a), 'URI'));
                $line = sprintf('Link mode %d, %d quadrilaterals, action %d %s', link_gethighlightingmode($k),
                    link_getquadpointcount($k), action_gettype($a), $uri);
                $agrees = shown($q, 'H') === '/I' && link_gethighlightingmode($k) === Link_e_invert
                    && shown($q, 'QuadPoints') === '-' && strpos($q, "/URI ($uri)") !== false
                    && strpos($q, '/S /URI') !== false;
                try { action_execute($a); $line .= ', executed'; } catch (Exception $e) { $line .= ', ' . $e->getMessage(); }
            } else {
                $line = 'type ' . $type;
                $agrees = true;
            }
            if (!$agrees) { ++$disagree; echo "qpdf shows otherwise: $q\n"; }
            $counts[$line] = isset($counts[$line]) ? $counts[$line] + 1 : 1;
        }
    }
    foreach ($counts as $line => $count) echo "$count x $line\n";
    echo "disagreements with qpdf: $disagree\n";
}
?>
--EXPECTF--
== examples__qtest__overlay-page__annotations-out.pdf
4 x Link mode 1, 0 quadrilaterals, action 5 https://www.qbilt.org/, QVX_Action_Execute: URI action: running it would open a network address, which this core never does
20 x type 19
4 x type 16
16 x FreeText DA '', quadding 0, intent 0, ending 9, text colour 0, size 0
disagreements with qpdf: 0
== qpdf__qtest__qpdf__annotations-foreign-file.out.pdf
2 x Link mode 1, 0 quadrilaterals, action 5 https://www.qbilt.org/, QVX_Action_Execute: URI action: running it would open a network address, which this core never does
10 x type 19
2 x type 16
8 x FreeText DA '', quadding 0, intent 0, ending 9, text colour 0, size 0
disagreements with qpdf: 0
