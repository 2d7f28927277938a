--TEST--
highlights: records, sets from search results, the file saved and loaded (bad files refused whole), the walk with its quads, copies, handles and their owners
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/text_support.inc';
$doc = text_doc(array(text_search_page(), text_layout_page()));
$dir = sys_get_temp_dir() . '/vlm-highlights-' . getmypid();
@mkdir($dir);

function attempt($name, $call) {
    try {
        $r = $call();
        echo $name, ': ', is_bool($r) ? var_export($r, true) : (string)$r, "\n";
    } catch (Exception $e) {
        echo $name, ': ', $e->getCode(), ' ', str_replace($GLOBALS['dir'], 'DIR', $e->getMessage()), "\n";
    }
}
function saved($h, $dir) {
    highlights_save($h, "$dir/set.txt");
    return str_replace("\n", '|', file_get_contents("$dir/set.txt"));
}
function walk($h, $doc) {
    $out = array();
    highlights_begin($h, $doc);
    while (highlights_hasnext($h)) {
        $page = highlights_getcurrentpagenumber($h);
        try {
            $quads = highlights_getcurrentquads($h);
            $boxes = array();
            for ($i = 0; $i < vectorquadpoint_size($quads); $i++) {
                $q = vectorquadpoint_get($quads, $i);
                $boxes[] = sprintf('%.1f,%.1f-%.1f,%.1f', qvx_point_x_get(quadpoint_p3_get($q)), qvx_point_y_get(quadpoint_p3_get($q)),
                    qvx_point_x_get(quadpoint_p2_get($q)), qvx_point_y_get(quadpoint_p2_get($q)));
            }
            $out[] = "p$page " . count($boxes) . ' quads ' . implode(' ', $boxes);
        } catch (Exception $e) {
            $out[] = "p$page: " . $e->getMessage();
        }
        highlights_next($h);
    }
    return implode("\n  ", $out);
}

echo "-- records\n";
$a = new_highlight();
$b = new_highlight(3, 10, 4);
$c = new_highlight($b);
highlight_position_set($c, 11);
printf("%d %d %d / %d %d %d / %d %d %d\n", highlight_page_num_get($a), highlight_position_get($a), highlight_length_get($a),
    highlight_page_num_get($b), highlight_position_get($b), highlight_length_get($b),
    highlight_page_num_get($c), highlight_position_get($c), highlight_length_get($c));
highlight_length_set($a, 4294967301);
highlight_page_num_set($a, 4294967295);
highlight_position_set($a, "7");
echo highlight_page_num_get($a), ' ', highlight_position_get($a), ' ', highlight_length_get($a), ' ', get_resource_type($a), "\n";

echo "-- a set from search results\n";
$ts = new_textsearch();
textsearch_begin($ts, $doc, 'cat|the|dehyphenation', TextSearch_e_reg_expression | TextSearch_e_highlight | TextSearch_e_whole_word);
$set = new_highlights();
while (searchresult_isfound($r = textsearch_run($ts))) highlights_add($set, searchresult_gethighlights($r));
highlights_add($set, $set);
echo saved($set, $dir), "\n  ", walk($set, $doc), "\n";
$again = new_highlights();
highlights_load($again, "$dir/set.txt");
echo 'loaded back: ', saved($again, $dir) === saved($set, $dir) ? 'the same' : 'DIFFERENT', "\n";
$copy = new_highlights($set);
highlights_begin($set, $doc);
highlights_clear($copy);
echo 'a cleared copy leaves the set: ', saved($set, $dir), "\n";
echo 'a copy carries no walk: ';
var_dump(highlights_hasnext(new_highlights($set)));
$empty = new_highlights();
echo 'empty: ', saved($empty, $dir), ' ', var_export(highlights_hasnext($empty), true), "\n";
highlights_begin($empty, $doc);
var_dump(highlights_hasnext($empty));
attempt('page of no entry', function () use ($empty) { return highlights_getcurrentpagenumber($empty); });

echo "-- files\n";
$good = "velmora-highlights 1\n1 4 3\n";
$files = array(
    'CRLF lines' => "velmora-highlights 1\r\n1 0 3\r\n2 5 2\r\n",
    'no final newline' => "velmora-highlights 1\n1 0 3",
    'header alone' => "velmora-highlights 1\n",
    'entries out of order, doubled' => "velmora-highlights 1\n2 1 1\n1 9 2\n2 1 1\n1 0 5\n",
    'empty' => '',
    'another header' => "velmora-highlights 2\n1 0 3\n",
    'XML' => "<Highlights/>\n",
    'page 0' => "velmora-highlights 1\n0 0 3\n",
    'position -1' => "velmora-highlights 1\n1 -1 3\n",
    'length 0' => "velmora-highlights 1\n1 0 0\n",
    'a word' => "velmora-highlights 1\n1 zero 3\n",
    'four numbers' => "velmora-highlights 1\n1 0 3 4\n",
    'two spaces' => "velmora-highlights 1\n1  0 3\n",
    'a blank line' => "velmora-highlights 1\n1 0 3\n\n1 1 3\n",
    'past 2^31' => "velmora-highlights 1\n1 2147483648 3\n",
    'a zero byte' => "velmora-highlights 1\n1 0\x003\n",
);
foreach ($files as $name => $bytes) {
    file_put_contents("$dir/in.txt", $bytes);
    $h = new_highlights();
    file_put_contents("$dir/good.txt", $good);
    highlights_load($h, "$dir/good.txt");
    attempt($name, function () use ($h, $dir) { highlights_load($h, "$dir/in.txt"); return 'loaded'; });
    echo '  now ', saved($h, $dir), "\n";
}
$h = new_highlights();
attempt('a missing file', function () use ($h, $dir) { highlights_load($h, "$dir/missing.txt"); });
attempt('a directory', function () use ($h, $dir) { highlights_load($h, $dir); });
attempt('an empty path', function () use ($h) { highlights_load($h, ''); });
attempt('a path holding a zero byte (load)', function () use ($h, $dir) { highlights_load($h, "$dir/good.txt\0.x"); });
attempt('a path holding a zero byte (save)', function () use ($h, $dir) { highlights_save($h, "$dir/out.txt\0.x"); });
attempt('a path not UTF-8', function () use ($h, $dir) { highlights_save($h, "$dir/\xff.txt"); });
attempt('saving into a missing folder', function () use ($h, $dir) { highlights_save($h, "$dir/none/out.txt"); });
echo 'nothing made: ', implode(' ', array_map('basename', glob("$dir/*"))), "\n";
// More than 64 MiB: refused, the set unchanged.
$big = fopen("$dir/big.txt", 'w');
fwrite($big, "velmora-highlights 1\n");
fseek($big, 64 * 1024 * 1024);
fwrite($big, "\n");
fclose($big);
highlights_load($h, "$dir/good.txt");
attempt('64 MiB and more', function () use ($h, $dir) { highlights_load($h, "$dir/big.txt"); });
echo '  now ', saved($h, $dir), "\n";
unlink("$dir/big.txt");

echo "-- the walk\n";
$h = new_highlights();
file_put_contents("$dir/w.txt", "velmora-highlights 1\n1 4 3\n1 3 1\n1 110 40\n2 0 5\n1 1000 2\n9 0 1\n");
highlights_load($h, "$dir/w.txt");
echo '  ', walk($h, $doc), "\n";
$closed = text_doc(array(text_search_page()));
highlights_begin($h, $closed);
pdfdoc_close($closed);
attempt('has next, the document closed', function () use ($h) { return highlights_hasnext($h); });
attempt('quads, the document closed', function () use ($h) { return vectorquadpoint_size(highlights_getcurrentquads($h)); });
echo 'begin and next say nothing: ';
var_dump(highlights_begin($h, $closed), highlights_next($h));
attempt('a walk begun on a closed document', function () use ($h) { return highlights_hasnext($h); });

echo "-- handles\n";
$h = new_highlights();
highlights_load($h, "$dir/good.txt");
$view = highlights_createinternal(highlights_gethandleinternal($h));
echo get_resource_type($view), ' owned ', swig_VelmoraPHP_get_newobject($view), ': ', saved($view, $dir), "\n";
highlights_clear($view);
echo 'clearing the view clears the set: ', saved($h, $dir), "\n";
unset($view);
echo 'the set outlives its view: ', saved($h, $dir), "\n";
$raw = highlights_mp_highlights_get($h);
echo get_resource_type($raw), "\n";
$second = new_highlights($raw);
highlights_destroy($second);
attempt('a handle released twice', function () use ($h) { highlights_destroy($h); });
attempt('destroy again after the failure', function () use ($h) { highlights_destroy($h); });
$g = new_highlights();
$k = new_highlights();
highlights_load($k, "$dir/good.txt");
$own = highlights_mp_highlights_get($g);
highlights_mp_highlights_set($g, highlights_mp_highlights_get($k));
echo 'set holds the other handle: ', saved($g, $dir), "\n";
highlights_mp_highlights_set($g, $own);
echo 'and its own again: ', saved($g, $dir), "\n";
highlights_destroy($k);
highlights_destroy($k);
echo "released once\n";
foreach (glob("$dir/*") as $f) unlink($f);
rmdir($dir);
echo "end\n";
--EXPECT--
-- records
0 0 0 / 3 10 4 / 3 11 4
-1 7 5 _p_Highlight
-- a set from search results
velmora-highlights 1|1 0 3|1 4 3|1 15 3|1 24 3|1 32 3|1 53 3|1 82 3|2 51 3|2 70 3|2 179 13|2 273 3|
  p1 1 quads 72.0,717.4-92.7,728.7
  p1 1 quads 96.0,717.4-112.0,728.7
  p1 1 quads 151.4,717.4-168.1,728.7
  p1 1 quads 198.1,717.4-222.1,728.7
  p1 1 quads 248.8,717.4-267.4,728.7
  p1 1 quads 143.4,697.4-160.1,708.7
  p1 1 quads 294.1,697.4-310.2,708.7
  p2 1 quads 276.8,737.4-293.4,748.7
  p2 1 quads 376.1,737.4-392.8,748.7
  p2 2 quads 256.1,637.4-308.8,648.7 72.0,623.4-98.0,634.7
  p2 1 quads 307.4,609.4-324.1,620.7
loaded back: the same
a cleared copy leaves the set: velmora-highlights 1|1 0 3|1 4 3|1 15 3|1 24 3|1 32 3|1 53 3|1 82 3|2 51 3|2 70 3|2 179 13|2 273 3|
a copy carries no walk: bool(false)
empty: velmora-highlights 1| false
bool(false)
page of no entry: -3 QVX_HighlightsGetCurrentPageNumber: the walk is past the last highlight (HasNext tells)
-- files
CRLF lines: loaded
  now velmora-highlights 1|1 0 3|2 5 2|
no final newline: loaded
  now velmora-highlights 1|1 0 3|
header alone: loaded
  now velmora-highlights 1|
entries out of order, doubled: loaded
  now velmora-highlights 1|1 0 5|1 9 2|2 1 1|
empty: -3 QVX_HighlightsLoad: the highlights do not start with the line "velmora-highlights 1"
  now velmora-highlights 1|1 4 3|
another header: -3 QVX_HighlightsLoad: the highlights do not start with the line "velmora-highlights 1"
  now velmora-highlights 1|1 4 3|
XML: -3 QVX_HighlightsLoad: the highlights do not start with the line "velmora-highlights 1"
  now velmora-highlights 1|1 4 3|
page 0: -3 QVX_HighlightsLoad: line 2 of the highlights holds page 0, position 0, length 3 (pages count from 1, positions from 0, lengths from 1)
  now velmora-highlights 1|1 4 3|
position -1: -3 QVX_HighlightsLoad: line 2 of the highlights holds page 1, position -1, length 3 (pages count from 1, positions from 0, lengths from 1)
  now velmora-highlights 1|1 4 3|
length 0: -3 QVX_HighlightsLoad: line 2 of the highlights holds page 1, position 0, length 0 (pages count from 1, positions from 0, lengths from 1)
  now velmora-highlights 1|1 4 3|
a word: -3 QVX_HighlightsLoad: line 2 of the highlights is no "page position length" entry
  now velmora-highlights 1|1 4 3|
four numbers: -3 QVX_HighlightsLoad: line 2 of the highlights is no "page position length" entry
  now velmora-highlights 1|1 4 3|
two spaces: -3 QVX_HighlightsLoad: line 2 of the highlights is no "page position length" entry
  now velmora-highlights 1|1 4 3|
a blank line: -3 QVX_HighlightsLoad: line 3 of the highlights is no "page position length" entry
  now velmora-highlights 1|1 4 3|
past 2^31: -3 QVX_HighlightsLoad: line 2 of the highlights is no "page position length" entry
  now velmora-highlights 1|1 4 3|
a zero byte: -3 QVX_HighlightsLoad: line 2 of the highlights is no "page position length" entry
  now velmora-highlights 1|1 4 3|
a missing file: -3 QVX_HighlightsLoad: cannot open the file 'DIR/missing.txt': No such file or directory
a directory: -3 QVX_HighlightsLoad: cannot read the file 'DIR': it is a directory
an empty path: -3 QVX_HighlightsLoad: empty path
a path holding a zero byte (load): -3 path holds a zero byte
a path holding a zero byte (save): -3 path holds a zero byte
a path not UTF-8: -3 path is not valid UTF-8
saving into a missing folder: -3 QVX_HighlightsSave: cannot write the file 'DIR/none/out.txt': No such file or directory
nothing made: good.txt in.txt set.txt
64 MiB and more: -3 QVX_HighlightsLoad: the file 'DIR/big.txt' holds more than 64 MiB (67,108,864 bytes), the most highlights read
  now velmora-highlights 1|1 4 3|
-- the walk
  p1 0 quads 
  p1 1 quads 96.0,717.4-112.0,728.7
  p1 2 quads 122.0,677.4-226.8,688.7 72.0,663.4-177.4,674.7
  p1: QVX_HighlightsGetCurrentQuads: position 1000 and length 2 lie past the end of page 1's search text (159 units)
  p2 1 quads 72.0,781.4-106.0,792.7
  p9: QVX_HighlightsGetCurrentQuads: page 9 is not in the document (it has 2 pages)
has next, the document closed: -3 QVX_HighlightsHasNext: the highlights walk's document is closed
quads, the document closed: -3 QVX_HighlightsGetCurrentQuads: the highlights walk's document is closed
begin and next say nothing: NULL
NULL
a walk begun on a closed document: false
-- handles
_p_korvane__PDF__Highlights owned 0: velmora-highlights 1|1 4 3|
clearing the view clears the set: velmora-highlights 1|
the set outlives its view: velmora-highlights 1|
_p_QVX_Highlights
a handle released twice: -3 QVX_HighlightsDestroy: invalid highlights handle (released already, or never made)
destroy again after the failure: -3 QVX_HighlightsDestroy: invalid highlights handle (released already, or never made)
set holds the other handle: velmora-highlights 1|1 4 3|
and its own again: velmora-highlights 1|
released once
end
