--TEST--
The 217 constants of optional content, content items and PDF/A: names, values, order of the error codes
--FILE--
<?php
$fixed = array(
    'Context_e_VisibleOC' => 0, 'Context_e_AllOC' => 1, 'Context_e_NoOC' => 2,
    'OCMD_e_AllOn' => 0, 'OCMD_e_AnyOn' => 1, 'OCMD_e_AnyOff' => 2, 'OCMD_e_AllOff' => 3,
    'ContentItem_e_MCR' => 0, 'ContentItem_e_MCID' => 1, 'ContentItem_e_OBJR' => 2, 'ContentItem_e_Unknown' => 3,
    'PDFACompliance_e_NoConformance' => 0, 'PDFACompliance_e_Level1A' => 1, 'PDFACompliance_e_Level1B' => 2,
    'PDFACompliance_e_Level2A' => 3, 'PDFACompliance_e_Level2B' => 4, 'PDFACompliance_e_Level2U' => 5,
    'PDFACompliance_e_Level3A' => 6, 'PDFACompliance_e_Level3B' => 7, 'PDFACompliance_e_Level3U' => 8,
);
$wrong = 0;
foreach ($fixed as $name => $value) if (!defined($name) || constant($name) !== $value) { echo "wrong: $name\n"; $wrong++; }
// The error codes in their order of declaration; each value is its clause's
// numbers written one after the other, but for the nine of the table below.
$codes = array(
    'PDFA0_1_0', 'PDFA0_1_1', 'PDFA0_1_2', 'PDFA0_1_3', 'PDFA0_1_4', 'PDFA0_1_5', 'PDFA1_2_1', 'PDFA1_2_2',
    'PDFA1_3_1', 'PDFA1_3_2', 'PDFA1_3_3', 'PDFA1_3_4', 'PDFA1_4_1', 'PDFA1_4_2', 'PDFA1_6_1', 'PDFA1_7_1',
    'PDFA1_7_2', 'PDFA1_7_3', 'PDFA1_7_4', 'PDFA1_8_1', 'PDFA1_8_2', 'PDFA1_8_3', 'PDFA1_8_4', 'PDFA1_8_5',
    'PDFA1_8_6', 'PDFA1_8_7', 'PDFA1_10_1', 'PDFA1_11_1', 'PDFA1_11_2', 'PDFA1_12_1', 'PDFA1_12_2', 'PDFA1_12_3',
    'PDFA1_12_4', 'PDFA1_12_5', 'PDFA1_12_6', 'PDFA1_13_1', 'PDFA2_2_1', 'PDFA2_3_2', 'PDFA2_3_3', 'PDFA2_3_3_1',
    'PDFA2_3_3_2', 'PDFA2_3_4_1', 'PDFA2_4_1', 'PDFA2_4_2', 'PDFA2_4_3', 'PDFA2_4_4', 'PDFA2_5_1', 'PDFA2_5_2',
    'PDFA2_6_1', 'PDFA2_7_1', 'PDFA2_8_1', 'PDFA2_9_1', 'PDFA2_10_1', 'PDFA3_2_1', 'PDFA3_3_1', 'PDFA3_3_2',
    'PDFA3_3_3_1', 'PDFA3_3_3_2', 'PDFA3_4_1', 'PDFA3_5_1', 'PDFA3_5_2', 'PDFA3_5_3', 'PDFA3_5_4', 'PDFA3_5_5',
    'PDFA3_5_6', 'PDFA3_6_1', 'PDFA3_7_1', 'PDFA3_7_2', 'PDFA3_7_3', 'PDFA4_1', 'PDFA4_2', 'PDFA4_3', 'PDFA4_4',
    'PDFA4_5', 'PDFA4_6', 'PDFA5_2_1', 'PDFA5_2_2', 'PDFA5_2_3', 'PDFA5_2_4', 'PDFA5_2_5', 'PDFA5_2_6', 'PDFA5_2_7',
    'PDFA5_2_8', 'PDFA5_2_9', 'PDFA5_2_10', 'PDFA5_2_11', 'PDFA5_3_1', 'PDFA5_3_2_1', 'PDFA5_3_2_2', 'PDFA5_3_2_3',
    'PDFA5_3_2_4', 'PDFA5_3_2_5', 'PDFA5_3_3_1', 'PDFA5_3_3_2', 'PDFA5_3_3_3', 'PDFA5_3_3_4', 'PDFA5_3_4_0',
    'PDFA5_3_4_1', 'PDFA5_3_4_2', 'PDFA5_3_4_3', 'PDFA6_1_1', 'PDFA6_1_2', 'PDFA6_2_1', 'PDFA6_2_2', 'PDFA6_2_3',
    'PDFA7_2_1', 'PDFA7_2_2', 'PDFA7_2_3', 'PDFA7_2_4', 'PDFA7_2_5', 'PDFA7_3_1', 'PDFA7_3_2', 'PDFA7_3_3',
    'PDFA7_3_4', 'PDFA7_3_5', 'PDFA7_3_6', 'PDFA7_3_7', 'PDFA7_3_8', 'PDFA7_3_9', 'PDFA7_5_1', 'PDFA7_8_1',
    'PDFA7_8_2', 'PDFA7_8_3', 'PDFA7_8_4', 'PDFA7_8_5', 'PDFA7_8_6', 'PDFA7_8_7', 'PDFA7_8_8', 'PDFA7_8_9',
    'PDFA7_8_10', 'PDFA7_8_11', 'PDFA7_8_12', 'PDFA7_8_13', 'PDFA7_8_14', 'PDFA7_8_15', 'PDFA7_8_16', 'PDFA7_8_17',
    'PDFA7_8_18', 'PDFA7_8_19', 'PDFA7_8_20', 'PDFA7_8_21', 'PDFA7_8_22', 'PDFA7_8_23', 'PDFA7_8_24', 'PDFA7_8_25',
    'PDFA7_8_26', 'PDFA7_8_27', 'PDFA7_8_28', 'PDFA7_8_29', 'PDFA7_8_30', 'PDFA7_8_31', 'PDFA7_11_1', 'PDFA7_11_2',
    'PDFA7_11_3', 'PDFA7_11_4', 'PDFA7_11_5', 'PDFA9_1', 'PDFA9_2', 'PDFA9_3', 'PDFA9_4', 'PDFA3_8_1', 'PDFA8_2_2',
    'PDFA8_3_3_1', 'PDFA8_3_3_2', 'PDFA8_3_4_1', 'PDFA1_2_3', 'PDFA1_10_2', 'PDFA1_10_3', 'PDFA1_12_10',
    'PDFA1_13_5', 'PDFA2_3_10', 'PDFA2_4_2_10', 'PDFA2_4_2_11', 'PDFA2_4_2_12', 'PDFA2_4_2_13', 'PDFA2_5_10',
    'PDFA2_5_11', 'PDFA2_5_12', 'PDFA2_8_3_1', 'PDFA2_8_3_2', 'PDFA2_8_3_3', 'PDFA2_8_3_4', 'PDFA2_8_3_5',
    'PDFA2_10_20', 'PDFA2_10_21', 'PDFA11_0_0', 'PDFA6_10_0', 'PDFA6_10_1', 'PDFA6_2_11_5', 'PDFA6_2_11_6',
    'PDFA6_2_11_7', 'PDFA6_2_11_8', 'PDFA8_1', 'PDFA_3E1', 'PDFA_3E2', 'PDFA_3E3', 'PDFA_LAST'
);
$exceptions = array('PDFA2_4_2_10' => 24220, 'PDFA2_4_2_11' => 24221, 'PDFA2_4_2_12' => 24222, 'PDFA2_4_2_13' => 24223,
    'PDFA11_0_0' => 11000, 'PDFA_3E1' => 1, 'PDFA_3E2' => 2, 'PDFA_3E3' => 3, 'PDFA_LAST' => 4);
$values = array();
foreach ($codes as $code) {
    $expected = isset($exceptions[$code]) ? $exceptions[$code] : intval(str_replace('_', '', substr($code, 4)));
    $name = 'PDFACompliance_e_' . $code;
    if (!defined($name) || constant($name) !== $expected) { echo "wrong: $name\n"; $wrong++; }
    $values[] = constant($name);
}
echo count($fixed) + count($codes), " constants, $wrong wrong, ", count(array_unique($values)), " distinct codes\n";
foreach (array('PDFA0_1_0', 'PDFA4_1', 'PDFA1_12_10', 'PDFA7_8_31', 'PDFA2_10_21', 'PDFA2_4_2_10', 'PDFA11_0_0', 'PDFA_3E1', 'PDFA_LAST') as $code)
    echo $code, ' ', constant('PDFACompliance_e_' . $code), "\n";
// Case matters: no other spelling is defined.
var_dump(defined('pdfacompliance_e_level1b'), defined('CONTEXT_E_NOOC'));
--EXPECT--
217 constants, 0 wrong, 197 distinct codes
PDFA0_1_0 10
PDFA4_1 41
PDFA1_12_10 11210
PDFA7_8_31 7831
PDFA2_10_21 21021
PDFA2_4_2_10 24220
PDFA11_0_0 11000
PDFA_3E1 1
PDFA_LAST 4
bool(false)
bool(false)
