--TEST--
examples/document.php: a document built, a file with labels and an outline, a damaged one without pages and one needing a password: shown, changed, saved linearized and read back
--FILE--
<?php
// The example reads its file from $argv; each run is a sub-script of its own.
$example = getenv('VLM_PHPT_DIR') . '/../../../examples/document.php';
$fixtures = getenv('VLM_PHPT_DIR') . '/../documents/fixtures/';
foreach (array(null, 'qpdf__qtest__qpdf__merge-three-files-1.pdf', 'qpdf__qtest__qpdf__issue-120.pdf',
               'qpdf__qtest__qpdf__c-r3.pdf') as $file) {
    $argv = $file === null ? array($example) : array($example, $fixtures . $file);
    $out = array();
    $code = 0;
    exec(getenv('VLM_PHPT_PHP') . ' ' . implode(' ', array_map('escapeshellarg', $argv)) . ' 2>&1', $out, $code);
    echo '# ', $file === null ? 'built' : $file, " (exit $code)\n";
    echo preg_replace('/velmora-example-\d+\.pdf \(\d+ bytes\)/', 'velmora-example.pdf (N bytes)',
        str_replace(array($fixtures, sys_get_temp_dir()), array('', 'TMP'), implode("\n", $out))), "\n";
}
--EXPECT--
# built (exit 0)
== a new document
3 page(s)
  page 1: 595 x 842 points, turned 0 degrees
  page 2: 612 x 792 points, turned 0 degrees
  page 3: 595 x 420 points, turned 0 degrees
== saved as TMP/velmora-example.pdf (N bytes)
3 page(s)
  page 1 ("i"): 595 x 842 points, turned 0 degrees
  page 2 ("Part-1"): 612 x 792 points, turned 0 degrees
  page 3 ("Part-2"): 595 x 420 points, turned 0 degrees
  title: Tried with VelmoraPHP ✓
  - The last page
# qpdf__qtest__qpdf__merge-three-files-1.pdf (exit 0)
== qpdf__qtest__qpdf__merge-three-files-1.pdf
16 page(s)
  page 1 (""): 612 x 792 points, turned 0 degrees
  page 2 ("i"): 612 x 792 points, turned 0 degrees
  page 3 ("iii"): 612 x 792 points, turned 0 degrees
  page 4 ("iv"): 612 x 792 points, turned 0 degrees
  page 5 ("v"): 612 x 792 points, turned 0 degrees
  ...
  - Isís 1 -> 5: /XYZ null null null
    - Amanda 1.1 -> 11: /Fit
      - Isosicle 1.1.1 -> 12: /FitV 100
        - Isosicle 1.1.1.1 -> 18: /XYZ null null null
        - Isosicle 1.1.1.2 -> 19: /XYZ null null null
      - Isosicle 1.1.2 -> 12: /XYZ null null null
        - Isosicle 1.1.2.1 -> 22: /XYZ null null null
    - Sandy ÷Σανδι÷ 1.2 -> 13: /FitH 792
      - Trepsichord 1.2.1 -> 1: /FitR 66 714 180 770
      - Trepsicle 1.2.2 -> 0: /XYZ null null null
  - Trepak 2 -> 15: /XYZ 66 756 3
== saved as TMP/velmora-example.pdf (N bytes)
16 page(s)
  page 1 ("i"): 612 x 792 points, turned 0 degrees
  page 2 ("Part-1"): 612 x 792 points, turned 0 degrees
  page 3 ("iii"): 612 x 792 points, turned 0 degrees
  page 4 ("iv"): 612 x 792 points, turned 0 degrees
  page 5 ("v"): 612 x 792 points, turned 0 degrees
  ...
  title: Tried with VelmoraPHP ✓
  - Isís 1 -> 5: /XYZ null null null
    - Amanda 1.1 -> 11: /Fit
      - Isosicle 1.1.1 -> 12: /FitV 100
        - Isosicle 1.1.1.1 -> 18: /XYZ null null null
        - Isosicle 1.1.1.2 -> 19: /XYZ null null null
      - Isosicle 1.1.2 -> 12: /XYZ null null null
        - Isosicle 1.1.2.1 -> 22: /XYZ null null null
    - Sandy ÷Σανδι÷ 1.2 -> 13: /FitH 792
      - Trepsichord 1.2.1 -> 1: /FitR 66 714 180 770
      - Trepsicle 1.2.2 -> 0: /XYZ null null null
  - Trepak 2 -> 15: /XYZ 66 756 3
  - The last page
# qpdf__qtest__qpdf__issue-120.pdf (exit 0)
== qpdf__qtest__qpdf__issue-120.pdf
0 page(s)
== saved as TMP/velmora-example.pdf (N bytes)
1 page(s)
  page 1 ("i"): 612 x 792 points, turned 0 degrees
  title: Tried with VelmoraPHP ✓
  - The last page
# qpdf__qtest__qpdf__c-r3.pdf (exit 1)
qpdf__qtest__qpdf__c-r3.pdf needs a password.
