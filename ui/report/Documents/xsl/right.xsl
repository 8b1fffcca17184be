<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- Presents a Vandrel report (right.xml): one section per analysis. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="ISO-8859-1"/>

  <xsl:template match="/analysis_root">
    <html>
      <head>
        <link rel="stylesheet" type="text/css" href="vandrel.css"/>
        <title>Vandrel Thickness Report</title>
      </head>
      <body>
        <xsl:if test="not(analysis)"><p>The report holds no analysis.</p></xsl:if>
        <xsl:apply-templates select="analysis"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="analysis">
    <h2><xsl:value-of select="identity"/></h2>
    <p><xsl:value-of select="remarks"/></p>
    <table class="values">
      <tr><th>Kind</th><td><xsl:value-of select="@Type"/></td></tr>
      <tr><th>Created by</th><td><xsl:value-of select="created_by"/></td></tr>
      <tr><th>Created on</th><td><xsl:value-of select="created_on"/></td></tr>
    </table>
    <xsl:apply-templates select="input_parameters"/>
    <xsl:apply-templates select="results"/>
    <xsl:apply-templates select="Pointselection_Parameters"/>
    <xsl:apply-templates select="region_details"/>
    <xsl:apply-templates select="view"/>
  </xsl:template>

  <!-- A block of simple values: one row per child element. -->
  <xsl:template match="input_parameters|results|region_details">
    <table class="values">
      <xsl:for-each select="*">
        <tr><th><xsl:value-of select="translate(name(), '_', ' ')"/></th><td><xsl:value-of select="."/></td></tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template match="Pointselection_Parameters">
    <table class="values">
      <xsl:choose>
        <xsl:when test="Entry2">
          <tr><th>No.</th><th>Contact distance</th><th>Diameter</th><th>X</th><th>Y</th><th>Z</th></tr>
          <xsl:for-each select="Entry2">
            <tr><td><xsl:value-of select="SrNo"/></td><td><xsl:value-of select="ContactDistance"/></td>
              <td><xsl:value-of select="Diameter"/></td><td><xsl:value-of select="CoordinateX"/></td>
              <td><xsl:value-of select="CoordinateY"/></td><td><xsl:value-of select="CoordinateZ"/></td></tr>
          </xsl:for-each>
        </xsl:when>
        <xsl:otherwise>
          <tr><th>Probed thickness</th><td><xsl:value-of select="Thickness"/></td></tr>
          <tr><th>At</th><td><xsl:value-of select="CoordinateX"/>, <xsl:value-of select="CoordinateY"/>,
            <xsl:value-of select="CoordinateZ"/></td></tr>
        </xsl:otherwise>
      </xsl:choose>
    </table>
  </xsl:template>

  <xsl:template match="view">
    <div class="pictures">
      <img src="{imageModel}" alt="model"/>
      <xsl:if test="not(../input_parameters/thickness_range)"><img src="{imageClrBand}" alt="colour bands"/></xsl:if>
    </div>
  </xsl:template>
</xsl:stylesheet>
