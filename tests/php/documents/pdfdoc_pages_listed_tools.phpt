--TEST--
PDF documents whose page tree lists a page twice or holds page dictionaries in /Kids, against qpdf and poppler: the same page count (qpdf --show-npages, qpdf's JSON pages, pdfinfo), the same page sizes where poppler reads them, and after a change and a save a tree qpdf --check finds clean
--SKIPIF--
<?php
exec('qpdf --version 2>&1', $out, $qpdf);
exec('pdfinfo -v 2>&1', $out, $pdfinfo);
if ($qpdf !== 0 || $pdfinfo !== 0) echo 'skip qpdf or pdfinfo (poppler-utils) is not installed: scripts/setup installs them';
--FILE--
<?php
function make_pdf($bodies) {
    $out = "%PDF-1.4\n";
    $offsets = array();
    foreach ($bodies as $i => $body) {
        $offsets[] = strlen($out);
        $out .= ($i + 1) . " 0 obj\n$body\nendobj\n";
    }
    $xref = strlen($out);
    $out .= "xref\n0 " . (count($bodies) + 1) . "\n0000000000 65535 f \n";
    foreach ($offsets as $offset) $out .= sprintf("%010d 00000 n \n", $offset);
    return $out . "trailer\n<< /Size " . (count($bodies) + 1) . " /Root 1 0 R >>\nstartxref\n$xref\n%%EOF\n";
}
function ours($doc) {
    $sizes = array();
    for ($i = 1; $i <= pdfdoc_getpagecount($doc); $i++) {
        $box = page_getmediabox(pdfdoc_getpage($doc, $i));
        $sizes[] = sprintf('%gx%g', rect_width($box), rect_height($box));
    }
    return implode(' ', $sizes);
}
// What the tools say of a file: page counts and poppler's page sizes.
function theirs($path) {
    exec('qpdf --show-npages ' . escapeshellarg($path) . ' 2>/dev/null', $npages);
    exec('qpdf --json --json-key=pages ' . escapeshellarg($path) . ' 2>/dev/null', $json);
    exec('pdfinfo -f 1 -l 100000 ' . escapeshellarg($path) . ' 2>/dev/null', $info);
    $count = -1;
    $sizes = array();
    foreach ($info as $line) {
        if (preg_match('/^Pages:\s+(\d+)/', $line, $m)) $count = (int)$m[1];
        if (preg_match('/^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+)/', $line, $m)) $sizes[] = sprintf('%gx%g', $m[1], $m[2]);
    }
    return array('npages' => (int)$npages[0], 'json' => substr_count(implode("\n", $json), '"pageposfrom1"'),
        'pdfinfo' => $count, 'sizes' => implode(' ', $sizes));
}
function check($path) {
    exec('qpdf --check ' . escapeshellarg($path) . ' 2>&1', $out, $status);
    $warnings = 0;
    foreach ($out as $line) if (strpos($line, 'WARNING') !== false) $warnings++;
    return "qpdf --check status $status, $warnings warnings";
}
$dir = sys_get_temp_dir() . '/vlm-pages-listed-' . getmypid();
@mkdir($dir);
$catalog = '<< /Type /Catalog /Pages 2 0 R >>';
$trees = array(
    'page twice' => array($catalog, '<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R] /Count 3 >>',
        '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 792] >>', '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 792] >>'),
    'pages in /Kids' => array($catalog,
        '<< /Type /Pages /Kids [3 0 R << /Type /Page /MediaBox [0 0 250 792] >> << /Type /Page /MediaBox [0 0 260 792] >>] /Count 3 >>',
        '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 792] >>'),
    'both, deeper' => array($catalog, '<< /Type /Pages /Kids [5 0 R 3 0 R 6 0 R] /Count 7 >>',
        '<< /Type /Page /Parent 5 0 R /MediaBox [0 0 100 792] >>', '<< /Type /Page /Parent 6 0 R /MediaBox [0 0 200 792] >>',
        '<< /Type /Pages /Parent 2 0 R /Kids [3 0 R << /Type /Page /MediaBox [0 0 250 792] >> 4 0 R] /Count 3 >>',
        '<< /Type /Pages /Parent 2 0 R /Kids [4 0 R << /Type /Page /MediaBox [0 0 260 792] >> 3 0 R] /Count 3 >>'),
);
foreach ($trees as $name => $bodies) {
    $bytes = make_pdf($bodies);
    $path = "$dir/in.pdf";
    file_put_contents($path, $bytes);
    $doc = new_pdfdoc($bytes, strlen($bytes));
    $t = theirs($path);
    printf("%s: ours %d pages, qpdf --show-npages %d, qpdf JSON %d, pdfinfo %d\n", $name, pdfdoc_getpagecount($doc),
        $t['npages'], $t['json'], $t['pdfinfo']);
    // poppler takes no page held in /Kids (it gives such a page, and those
    // after it, no size): compared where it gives one.
    $mine = explode(' ', ours($doc));
    $agree = 'poppler agrees';
    foreach (explode(' ', $t['sizes']) as $i => $size)
        if ($size !== '0x0' && $size !== $mine[$i]) $agree = "poppler differs at page " . ($i + 1) . ": $size";
    printf("  sizes: ours %s; %s\n", ours($doc), $agree);
    // A change and a save.
    pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc, new_rect(0.0, 0.0, 400.0, 792.0)));
    $out = "$dir/out.pdf";
    pdfdoc_save($doc, $out, 0);
    $back = new_pdfdoc($out);
    $t = theirs($out);
    printf("  changed and saved: ours %d pages, qpdf --show-npages %d, qpdf JSON %d, pdfinfo %d; %s\n",
        pdfdoc_getpagecount($back), $t['npages'], $t['json'], $t['pdfinfo'], check($out));
    printf("  sizes: ours %s; poppler %s\n", ours($back), $t['sizes']);
}
@unlink("$dir/in.pdf");
@unlink("$dir/out.pdf");
@rmdir($dir);
--EXPECT--
page twice: ours 3 pages, qpdf --show-npages 3, qpdf JSON 3, pdfinfo 3
  sizes: ours 100x792 200x792 100x792; poppler agrees
  changed and saved: ours 4 pages, qpdf --show-npages 4, qpdf JSON 4, pdfinfo 4; qpdf --check status 0, 0 warnings
  sizes: ours 100x792 200x792 100x792 400x792; poppler 100x792 200x792 100x792 400x792
pages in /Kids: ours 3 pages, qpdf --show-npages 3, qpdf JSON 3, pdfinfo 3
  sizes: ours 100x792 250x792 260x792; poppler agrees
  changed and saved: ours 4 pages, qpdf --show-npages 4, qpdf JSON 4, pdfinfo 4; qpdf --check status 0, 0 warnings
  sizes: ours 100x792 250x792 260x792 400x792; poppler 100x792 250x792 260x792 400x792
both, deeper: ours 7 pages, qpdf --show-npages 7, qpdf JSON 7, pdfinfo 7
  sizes: ours 100x792 250x792 200x792 100x792 200x792 260x792 100x792; poppler agrees
  changed and saved: ours 8 pages, qpdf --show-npages 8, qpdf JSON 8, pdfinfo 8; qpdf --check status 0, 0 warnings
  sizes: ours 100x792 250x792 200x792 100x792 200x792 260x792 100x792 400x792; poppler 100x792 250x792 200x792 100x792 200x792 260x792 100x792 400x792
