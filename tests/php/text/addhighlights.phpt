--TEST--
pdfdoc_addhighlights and the text under annotations: one /Highlight annotation per entry of a highlight file, on its page, its quadrilaterals those of the highlight walk; a text that does not read or an entry its page does not hold is refused whole and nothing is added
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/text_support.inc';

function quad_text($q) {
    $out = array();
    foreach (array(quadpoint_p1_get($q), quadpoint_p2_get($q), quadpoint_p3_get($q), quadpoint_p4_get($q)) as $p)
        $out[] = sprintf('%.3f %.3f', qvx_point_x_get($p), qvx_point_y_get($p));
    return implode(' ', $out);
}
function quoted($s) { return '"' . str_replace("\n", '\\n', $s) . '"'; }
function annot_count($doc) {
    $n = 0;
    for ($i = 1; $i <= pdfdoc_getpagecount($doc); $i++) $n += page_getnumannots(pdfdoc_getpage($doc, $i));
    return $n;
}

$doc = text_doc(array(text_search_page(), text_layout_page()));
foreach (array(
    'another header' => "<Highlights/>",
    'page 0' => "velmora-highlights 1\n0 4 3\n",
    'length 0' => "velmora-highlights 1\n1 4 0\n",
    'page 3 of 2, after a good entry' => "velmora-highlights 1\n1 4 3\n3 0 1\n",
    'past the page text, after a good entry' => "velmora-highlights 1\n1 4 3\n1 158 2\n",
    'empty' => '',
) as $name => $text) {
    try {
        pdfdoc_addhighlights($doc, $text);
        echo "$name: added\n";
    } catch (Exception $e) {
        echo "$name: ", $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}
echo 'after the refusals: modified ', var_export(pdfdoc_ismodified($doc), true), ', annotations ', annot_count($doc), "\n";

pdfdoc_addhighlights($doc, "velmora-highlights 1\n");
echo 'no entry: annotations ', annot_count($doc), "\n";

// Entries out of order and doubled: the set sorts them and keeps one of each.
$text = "velmora-highlights 1\r\n2 0 5\r\n1 4 3\r\n1 30 30\r\n1 4 3\r\n";
pdfdoc_addhighlights($doc, $text);
$h = new_highlights();
$file = sys_get_temp_dir() . '/vlm-addhl-' . getmypid() . '.txt';
file_put_contents($file, $text);
highlights_load($h, $file);
unlink($file);
highlights_begin($h, $doc);
$next = array(1 => 0, 2 => 0);
while (highlights_hasnext($h)) {
    $number = highlights_getcurrentpagenumber($h);
    $page = pdfdoc_getpage($doc, $number);
    $annot = new_textmarkup(page_getannot($page, $next[$number]++));
    $quads = highlights_getcurrentquads($h);
    $same = textmarkup_getquadpointcount($annot) == vectorquadpoint_size($quads);
    $hull = array(INF, INF, -INF, -INF);
    for ($i = 0; $same && $i < vectorquadpoint_size($quads); $i++) {
        $q = vectorquadpoint_get($quads, $i);
        $same = quad_text($q) === quad_text(textmarkup_getquadpoint($annot, $i));
        foreach (array(quadpoint_p1_get($q), quadpoint_p2_get($q), quadpoint_p3_get($q), quadpoint_p4_get($q)) as $p) {
            $hull = array(min($hull[0], qvx_point_x_get($p)), min($hull[1], qvx_point_y_get($p)),
                max($hull[2], qvx_point_x_get($p)), max($hull[3], qvx_point_y_get($p)));
        }
    }
    $r = annot_getrect($annot);
    $rect_ok = abs(rect_getx1($r) - $hull[0]) < 1e-6 && abs(rect_gety1($r) - $hull[1]) < 1e-6
        && abs(rect_getx2($r) - $hull[2]) < 1e-6 && abs(rect_gety2($r) - $hull[3]) < 1e-6;
    $dict = annot_getsdfobj($annot);
    $c = obj_findobj($dict, 'C');
    printf("page %d: %s, %d quads, same as the walk: %s, rect the hull: %s, colour [%g %g %g], flags %d, page link: %s\n",
        $number, obj_getname(obj_findobj($dict, 'Subtype')), vectorquadpoint_size($quads),
        $same ? 'yes' : 'no', $rect_ok ? 'yes' : 'no',
        obj_getnumber(obj_getat($c, 0)), obj_getnumber(obj_getat($c, 1)), obj_getnumber(obj_getat($c, 2)),
        obj_getnumber(obj_findobj($dict, 'F')), page_getindex(annot_getpage($annot)) == $number ? 'yes' : 'no');
    highlights_next($h);
}
echo 'annotations: ', annot_count($doc), "\n";

// The text under each highlight is the text it was made over; an annotation
// of a class beside Annot is taken in its place, and reading changes nothing.
$te = new_textextractor();
try {
    textextractor_gettextunderannot($te, page_getannot(pdfdoc_getpage($doc, 1), 0));
} catch (Exception $e) {
    echo 'before Begin: ', $e->getCode(), ' ', $e->getMessage(), "\n";
}
for ($n = 1; $n <= 2; $n++) {
    $page = pdfdoc_getpage($doc, $n);
    textextractor_begin($te, $page);
    for ($i = 0; $i < page_getnumannots($page); $i++) {
        $a = page_getannot($page, $i);
        echo "under page $n annotation $i: ", quoted(textextractor_gettextunderannot($te, $a)),
            ', as a text markup: ', quoted(textextractor_gettextunderannot($te, new_textmarkup($a))), "\n";
    }
}
$square = annot_create(pdfdoc_getsdfdoc($doc), Annot_e_Square, new_rect(60.0, 695.0, 400.0, 735.0));
textextractor_begin($te, pdfdoc_getpage($doc, 1));
echo 'under a square over two lines: ', quoted(textextractor_gettextunderannot($te, $square)), "\n";

$out = sys_get_temp_dir() . '/vlm-addhl-' . getmypid() . '.pdf';
pdfdoc_save($doc, $out, SDFDoc_e_linearized);
exec(text_tool('qpdf --check ' . escapeshellarg($out) . ' 2>&1'), $lines, $rc);
echo 'qpdf --check: ', $rc == 0 ? 'clean' : implode("\n", $lines), "\n";
$again = new_pdfdoc($out);
echo 'reopened annotations: ', annot_count($again), "\n";
pdfdoc_close($again);
unlink($out);
--EXPECT--
another header: -3 QVX_PDFDocAddHighlights: the highlights do not start with the line "velmora-highlights 1"
page 0: -3 QVX_PDFDocAddHighlights: line 2 of the highlights holds page 0, position 4, length 3 (pages count from 1, positions from 0, lengths from 1)
length 0: -3 QVX_PDFDocAddHighlights: line 2 of the highlights holds page 1, position 4, length 0 (pages count from 1, positions from 0, lengths from 1)
page 3 of 2, after a good entry: -3 QVX_PDFDocAddHighlights: page 3 is not in the document (it has 2 pages)
past the page text, after a good entry: -3 QVX_PDFDocAddHighlights: position 158 and length 2 lie past the end of page 1's search text (159 units)
empty: -3 QVX_PDFDocAddHighlights: the highlights do not start with the line "velmora-highlights 1"
after the refusals: modified false, annotations 0
no entry: annotations 0
page 1: Highlight, 1 quads, same as the walk: yes, rect the hull: yes, colour [1 1 0], flags 4, page link: yes
page 1: Highlight, 2 quads, same as the walk: yes, rect the hull: yes, colour [1 1 0], flags 4, page link: yes
page 2: Highlight, 1 quads, same as the walk: yes, rect the hull: yes, colour [1 1 0], flags 4, page link: yes
annotations: 3
before Begin: -3 QVX_TextExtractorGetTextUnderAnnot: the extractor has begun no page (Begin comes first)
under page 1 annotation 0: "cat", as a text markup: "cat"
under page 1 annotation 1: "d Cat too.\nConcatenate the cat", as a text markup: "d Cat too.\nConcatenate the cat"
under page 2 annotation 0: "Beyon", as a text markup: "Beyon"
under a square over two lines: "The cat sat on the mat; CAT and Cat too.\nConcatenate the cats, cat_1 and cat2 but cat-like is fine."
qpdf --check: clean
reopened annotations: 3
