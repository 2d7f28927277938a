--TEST--
Outlines and destinations of real files read as stored; outlines with loops and broken links walked by a script to their end
--FILE--
<?php
function walk($item, $level = 0) {
    for (; bookmark_isvalid($item); $item = bookmark_getnext($item)) {
        $count = bookmark_getopencount($item);
        $action = bookmark_getaction($item);
        $dest = obj_findobj(bookmark_getsdfobj($item), "Dest");
        $to = $dest ? new_destination($dest) : (action_isvalid($action) ? action_getdest($action) : new_destination());
        echo str_repeat('  ', $level), bookmark_gettitle($item), $count ? " ($count)" : '',
            destination_isvalid($to) ? ' -> page ' . page_getindex(destination_getpage($to)) . ' fit ' . destination_getfittype($to) : '', "\n";
        walk(bookmark_getfirstchild($item), $level + 1);
    }
}
$fixtures = getenv('VLM_PHPT_DIR') . '/../documents/fixtures';
foreach (array('qpdf__qtest__qpdf__merge-three-files-1.pdf', 'qpdf__qtest__qpdf__linearization-bounds-1.pdf') as $name) {
    echo "== $name\n";
    $doc = new_pdfdoc("$fixtures/$name");
    walk(pdfdoc_getfirstbookmark($doc));
}

// A small file whose outline goes round: B leads back to A, A is its own
// child's child, C's /Next names nothing.
function pdf($bodies) {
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
$bytes = pdf(array(
    "<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
    "<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 3 >>",
    "<< /Title (A) /Parent 4 0 R /Next 6 0 R /First 8 0 R /Count 1 /Dest [99 0 R /Fit] >>",
    "<< /Title (B) /Parent 4 0 R /Prev 6 0 R /Next 5 0 R >>",
    "<< /Title (C) /Parent 4 0 R /Next 42 0 R >>",
    "<< /Title (A1) /Parent 5 0 R /First 5 0 R /Next 7 0 R /Dest [3 0 R /XYZ 1 2 3] >>",
));
echo "== loops\n";
$doc = new_pdfdoc($bytes, strlen($bytes));
walk(pdfdoc_getfirstbookmark($doc));
$a = pdfdoc_getfirstbookmark($doc);
echo bookmark_gettitle(bookmark_getprev(bookmark_getnext($a))), ' ', var_export(bookmark_isvalid(bookmark_getprev($a)), true), "\n";
// The first edit writes the outline back as it was read.
bookmark_addchild(bookmark_getnext($a), "B1");
walk(pdfdoc_getfirstbookmark($doc));
?>
--EXPECT--
== qpdf__qtest__qpdf__merge-three-files-1.pdf
Isís 1 -> 5: /XYZ null null null (4) -> page 4 fit 0
  Amanda 1.1 -> 11: /Fit (-3) -> page 13 fit 1
    Isosicle 1.1.1 -> 12: /FitV 100 (-2)
      Isosicle 1.1.1.1 -> 18: /XYZ null null null
      Isosicle 1.1.1.2 -> 19: /XYZ null null null
    Isosicle 1.1.2 -> 12: /XYZ null null null (1)
      Isosicle 1.1.2.1 -> 22: /XYZ null null null
  Sandy ÷Σανδι÷ 1.2 -> 13: /FitH 792 (2)
    Trepsichord 1.2.1 -> 1: /FitR 66 714 180 770
    Trepsicle 1.2.2 -> 0: /XYZ null null null -> page 1 fit 0
Trepak 2 -> 15: /XYZ 66 756 3
== qpdf__qtest__qpdf__linearization-bounds-1.pdf
Isís 1 -> 5: /XYZ null null null (4) -> page 6 fit 0
  Amanda 1.1 -> 11: /Fit (-3) -> page 12 fit 1
    Isosicle 1.1.1 -> 12: /FitV 100 (-2) -> page 13 fit 3
      Isosicle 1.1.1.1 -> 18: /XYZ null null null -> page 19 fit 0
      Isosicle 1.1.1.2 -> 19: /XYZ null null null -> page 20 fit 0
    Isosicle 1.1.2 -> 12: /XYZ null null null (1) -> page 13 fit 0
      Isosicle 1.1.2.1 -> 22: /XYZ null null null -> page 23 fit 0
  Sandy ÷Σανδι÷ 1.2 -> 13: /FitH 792 (2) -> page 14 fit 2
    Trepsichord 1.2.1 -> 1: /FitR 66 714 180 770 -> page 2 fit 4
    Trepsicle 1.2.2 -> 0: /XYZ null null null -> page 1 fit 0
Trepak 2 -> 15: /XYZ 66 756 3 -> page 16 fit 0
== loops
A (1)
  A1 -> page 1 fit 0
  C
B
A false
A (2)
  A1 -> page 1 fit 0
  C
B (-1)
  B1
