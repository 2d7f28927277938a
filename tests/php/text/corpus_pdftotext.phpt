--TEST--
text extraction against pdftotext on the corpus (copies without /Annots): words agree (multisets, NFKC) on every page of 5 words or more and overall; left and right word edges within 1 pt of pdftotext -bbox
--SKIPIF--
<?php
if (trim((string)shell_exec('command -v pdftotext 2>/dev/null')) === '' || trim((string)shell_exec('command -v python3 2>/dev/null')) === '')
    echo 'skip pdftotext and python3 are needed';
if (!is_dir(getenv('VLM_PHPT_DIR') . '/../../../../shared/corpus')) echo 'skip no corpus beside the repository';
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/text_support.inc';
$corpus = getenv('VLM_PHPT_DIR') . '/../../../../shared/corpus';
$dir = sys_get_temp_dir() . '/vlm-corpus-text-' . getmypid();
@mkdir($dir);

// NFKC through python3, one word a line.
function nfkc($words) {
    if (!$words) return array();
    file_put_contents($GLOBALS['dir'] . '/words.txt', implode("\n", $words));
    $out = shell_exec(text_tool('python3 ' . escapeshellarg(getenv('VLM_PHPT_DIR') . '/nfkc.py') . ' < ' .
        escapeshellarg($GLOBALS['dir'] . '/words.txt')));
    return explode("\n", $out);
}

$pages = $small = $words_ours = $words_theirs = $common = $edges = $edges_ok = 0;
$low = array();
$collected = array();
foreach (glob("$corpus/*.[pP]df") as $path) {
    try {
        $doc = new_pdfdoc($path);
        $count = pdfdoc_getpagecount($doc);
    } catch (Exception $e) {
        continue;  // what the core does not open, or locked
    }
    for ($i = 1; $i <= $count; $i++) obj_erase(page_getsdfobj(pdfdoc_getpage($doc, $i)), 'Annots');
    pdfdoc_save($doc, "$dir/copy.pdf", 0);
    $doc = new_pdfdoc("$dir/copy.pdf");
    $te = new_textextractor();
    // pdftotext's words and edges, page by page, in its display space.
    $theirs = array();
    $page = 0;
    foreach (explode("\n", (string)shell_exec(text_tool('pdftotext -q -bbox ' . escapeshellarg("$dir/copy.pdf") . ' - 2>/dev/null'))) as $line) {
        if (strpos($line, '<page ') !== false) $page++;
        if (preg_match('/<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">(.*)<\/word>/', $line, $m))
            $theirs[$page][] = array(html_entity_decode($m[3], ENT_QUOTES, 'UTF-8'), (float)$m[1], (float)$m[2]);
    }
    for ($i = 1; $i <= $count; $i++) {
        $p = pdfdoc_getpage($doc, $i);
        textextractor_begin($te, $p);
        // Our boxes in pdftotext's space: the media box turned by /Rotate, x from its left.
        $mb = page_getmediabox($p);
        $x1 = rect_getx1($mb);
        $y1 = rect_gety1($mb);
        $x2 = rect_getx2($mb);
        $y2 = rect_gety2($mb);
        $rot = page_getrotation($p);
        $ours = array();
        for ($line = textextractor_getfirstline($te); line_isvalid($line); $line = line_getnextline($line)) {
            for ($w = line_getfirstword($line); word_isvalid($w); $w = word_getnextword($w)) {
                $b = word_getbbox($w);
                $xs = array();
                foreach (array(array(rect_getx1($b), rect_gety1($b)), array(rect_getx2($b), rect_gety2($b))) as $c) {
                    $xs[] = $rot == 0 ? $c[0] - $x1 : ($rot == 1 ? $c[1] - $y1 : ($rot == 2 ? $x2 - $c[0] : $y2 - $c[1]));
                }
                $ours[] = array(word_getstring($w), min($xs), max($xs));
            }
        }
        $collected[] = array(basename($path), $i, $ours, isset($theirs[$i]) ? $theirs[$i] : array());
    }
}
// One normalization for every word of the corpus.
$all = array();
foreach ($collected as $c) foreach (array($c[2], $c[3]) as $list) foreach ($list as $w) $all[] = $w[0];
$normal = nfkc($all);
$at = 0;
foreach ($collected as $c) {
    list($file, $i, $ours, $t) = $c;
    $a = array_slice($normal, $at, count($ours));
    $at += count($ours);
    $b = array_slice($normal, $at, count($t));
    $at += count($t);
    $n = max(count($a), count($b));
    $ca = array_count_values($a);
    $cb = array_count_values($b);
    $same = 0;
    foreach ($ca as $word => $k) if (isset($cb[$word])) $same += min($k, $cb[$word]);
    $pages++;
    $words_ours += count($a);
    $words_theirs += count($b);
    $common += $same;
    if ($n >= 5) {
        $small++;
        if ($same / $n < 0.95) $low[] = sprintf('%s page %d: %.3f', $file, $i, $same / $n);
    }
    // Edges: each of our words against the nearest pdftotext word of the same text.
    $pool = array();
    foreach ($t as $k => $w) $pool[$b[$k]][] = array($w[1], $w[2]);
    foreach ($ours as $k => $w) {
        if (empty($pool[$a[$k]])) continue;
        $best = null;
        foreach ($pool[$a[$k]] as $j => $e) {
            $d = abs($e[0] - $w[1]) + abs($e[1] - $w[2]);
            if ($best === null || $d < $best[0]) $best = array($d, $j, $e);
        }
        unset($pool[$a[$k]][$best[1]]);
        $edges++;
        if (abs($best[2][0] - $w[1]) <= 1 && abs($best[2][1] - $w[2]) <= 1) $edges_ok++;
    }
}
printf("pages compared: %s, of 5 words or more: %s\n", $pages > 20 ? 'more than 20' : $pages, $small > 10 ? 'more than 10' : $small);
echo 'every page of 5 words or more agrees at 0.95 or more: ', $low ? 'no, ' . implode('; ', $low) : 'yes', "\n";
$overall = $common / max($words_ours, $words_theirs);
echo 'overall agreement 0.98 or more: ', $overall >= 0.98 ? 'yes' : sprintf('no, %.4f', $overall), "\n";
echo 'edges within 1 pt for 95 % of the words: ', $edges_ok >= 0.95 * $edges ? 'yes' : sprintf('no, %d of %d', $edges_ok, $edges), "\n";
foreach (glob("$dir/*") as $f) unlink($f);
rmdir($dir);
--EXPECT--
pages compared: more than 20, of 5 words or more: more than 10
every page of 5 words or more agrees at 0.95 or more: yes
overall agreement 0.98 or more: yes
edges within 1 pt for 95 % of the words: yes
